#pragma once
// Turns UI trees into triangles for the UI shader: rounded frames and icons from the
// sprite painter, texts laid out with the glyph atlases of the current language. A
// segment is the run of draws that
// share one transform: a screen canvas, a world-space canvas, a world text. No GL here.
//
// Trees draw in pre-order (a parent under its children, earlier siblings under later
// ones); on one object the Image goes first, then a Slider, then the Text. Inactive
// objects and disabled graphics are skipped.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/render/FontBank.h"
#include "desktop/render/SpritePainter.h"
#include "desktop/text/TextLayout.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class SceneObject;
class Canvas;
class Text;
class TextMesh;
class Slider;
class Button;
}  // namespace engine

namespace cubiklo::desktop {

enum class UiMode : int { Frame = 1, Icon = 2, Text = 3 };

// The shader variant a quad needs. Software GL runs every branch of a shader for every
// pixel, so each kind of quad gets a program of its own and draws break between kinds.
enum class UiProgram : int { Plain, Panel, Button, Bar, Knob, Icon, Text, TextEffects };
inline constexpr int kUiProgramCount = 8;

// Per vertex; see the UI shader for how each mode reads p0 and p1.
struct UiVertex {
  float x = 0.0f, y = 0.0f;  // canvas units (local units for world texts)
  float u = 0.0f, v = 0.0f;  // shape space: frames units from the centre, icons the unit box, texts atlas uv
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;      // main colour, straight alpha
  float r2 = 0.0f, g2 = 0.0f, b2 = 0.0f, a2 = 0.0f;  // text outline, knob ring
  float p0[4] = {0, 0, 0, 0};
  float p1[4] = {0, 0, 0, 0};
  float fill[4] = {0, 1, 0, 0};  // method, amount, position across the picture (0..1)
};
static_assert(sizeof(UiVertex) == 24 * sizeof(float));

struct UiDraw {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  UiProgram program = UiProgram::Plain;
  AtlasHandle atlas;  // texts only
  int page = 0;
  std::uint32_t firstVertex = 0;  // a draw's vertices are a run of their own
  std::uint32_t vertexCount = 0;
};

struct UiSegment {
  std::size_t firstDraw = 0;
  std::size_t drawCount = 0;
};

// Where a screen segment covers whatever is under it for sure: the inside of a solid panel.
struct UiOpaqueRect {
  std::size_t segment = 0;
  engine::Rect rect;  // canvas units
};

// One object of a UI tree, active when listed, with the parts of it that draw; `parent` is
// the index of its parent's element (-1 for the tree's root). A tree's list stays right
// while its tree revision does.
struct UiElement {
  const engine::SceneObject* object = nullptr;
  const engine::RectTransform* rectTransform = nullptr;
  const engine::Canvas* canvas = nullptr;
  const engine::Image* image = nullptr;
  const engine::Button* button = nullptr;
  const engine::Slider* slider = nullptr;
  const engine::Text* text = nullptr;
  int parent = -1;
};

// A glyph atlas a segment's texts were built with, or the grown strokes of one.
struct UiAtlasRequest {
  Language lang = Language::English;
  float pixelSize = 0.0f;
  bool exact = false;
  std::uint64_t id = 0;
  bool grown = false;  // then FontBank::Grown of that atlas with these:
  float boldTexels = 0.0f;
  float outerTexels = 0.0f;
  float spacing = 1.0f;
  int margin = 0;
};

// One segment's triangles, copied out so that a later frame can put them back unchanged
// (indices, draws and solid rects relative to the segment's start).
struct UiSegmentCopy {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDraw> draws;
  std::vector<engine::Rect> opaque;
  std::vector<UiAtlasRequest> atlases;
};

// How a button's picture reacts to the pointer.
[[nodiscard]] engine::Color ButtonColor(engine::Color base, bool hovered, bool pressed, bool interactable);

class UiGeometry {
 public:
  UiGeometry(const SpritePainter& sprites, FontBank& fonts);

  // Forgets the last frame's triangles (cached text layouts are kept a while).
  void Clear();
  // Starts a segment; what is added next belongs to it.
  std::size_t BeginSegment();
  // `pxPerUnit`: screen pixels per canvas unit, for text sizes and edge widths.
  // `screenSpace` snaps text to whole pixels and uses exact-size atlases.
  void SetScale(float pxPerUnit, bool screenSpace);

  void AddTree(const engine::SceneObject& root);
  // The active objects of a tree in drawing order, and each listed object's rectangle in its
  // canvas (the same as RectTransform::CanvasRect, made from the parents' ones).
  static void ListElements(const engine::SceneObject& root, std::vector<UiElement>& out);
  static void ElementRects(const std::vector<UiElement>& elements, std::vector<engine::Rect>& out);
  // Everything the triangles of these elements (or of a world text) are made from at the
  // current scale and language, as bytes: the same bytes build the same triangles.
  void RecordInputs(const std::vector<UiElement>& elements, const std::vector<engine::Rect>& rects,
                    std::vector<unsigned char>& out) const;
  void RecordInputs(const engine::TextMesh& text, std::vector<unsigned char>& out) const;
  // Draws listed elements as AddTree draws their tree.
  void AddElements(const std::vector<UiElement>& elements, const std::vector<engine::Rect>& rects);
  // Copies the segment begun last, with the atlases it asked for, and puts such a copy back
  // as a new segment (returned).
  void CopySegment(std::size_t segment, UiSegmentCopy& out) const;
  std::size_t AppendSegment(const UiSegmentCopy& copy);
  // Asks again for the atlases a copy was built with, which keeps them alive: false when one
  // is no longer the same atlas (the copy is then to be built afresh).
  [[nodiscard]] bool Reacquire(const UiSegmentCopy& copy);
  void AddImage(const engine::Image& image, const engine::Rect& rect, const engine::Button* button);
  void AddFrame(const engine::Rect& rect, FrameStyle style, engine::Color color, float radius, engine::FillMethod fill,
                float amount, bool pressed, engine::Color second = {0, 0, 0, 0});
  void AddIcon(const engine::Rect& rect, const SpriteInfo& icon, engine::Color color, engine::FillMethod fill,
               float amount);
  void AddSlider(const engine::Slider& slider, const engine::Rect& rect);
  void AddText(const engine::Text& text, const engine::Rect& rect);
  // Centred on the local origin; one em is characterSize local units.
  void AddTextMesh(const engine::TextMesh& text);

  [[nodiscard]] const std::vector<UiVertex>& vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return indices_; }
  [[nodiscard]] const std::vector<UiDraw>& draws() const { return draws_; }
  [[nodiscard]] const std::vector<UiSegment>& segments() const { return segments_; }
  [[nodiscard]] const std::vector<UiOpaqueRect>& opaqueRects() const { return opaque_; }

  // The language whose fonts texts use, from the game's current-language setting.
  [[nodiscard]] static Language CurrentLanguage();

 private:
  struct LayoutKey {
    std::string text;
    std::uint64_t atlas = 0;
    float fontSize = 0, boxWidth = 0, boxHeight = 0, minFontSize = 0;
    int align = 0;
    bool wrap = false, shrink = false;
    bool operator==(const LayoutKey&) const = default;
  };
  struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const;
  };
  struct CachedLayout {
    TextLayoutResult result;
    std::uint64_t lastUsed = 0;
  };

  void AddElement(const UiElement& element, const engine::Rect& rect);
  AtlasHandle AtlasFor(Language lang, float pixelSize, bool exact);
  const TextLayoutResult& Layout(std::string_view text, const LayoutOptions& options, AtlasHandle atlas, int align);
  // Glyph quads of a laid-out text; `origin` is the top-left of the box in output units
  // and `unitsPerPx` converts layout pixels to them.
  void EmitGlyphs(const TextLayoutResult& layout, AtlasHandle atlas, engine::Vec2 origin, float unitsPerPx,
                  engine::Color color, engine::Color outline, float boldPx, float outlinePx);
  // The grown strokes of an atlas, noted among the segment's requests.
  [[nodiscard]] AtlasHandle GrownFor(const AtlasHandle& atlas, float boldTexels, float outerTexels, float spacing,
                                     int margin);
  // One bold or outlined glyph's quad (left, bottom, right, top) over its grown strokes;
  // `du` is the overhang in source uv.
  void EmitGrown(const UiVertex& proto, const AtlasHandle& grown, const AtlasPage& source, const PlacedGlyph& g,
                 float du, const std::array<float, 4>& quad);
  void Quad(UiProgram program, const UiVertex& proto, float x0, float y0, float x1, float y1, float u0, float v0,
            float u1, float v1, const engine::Rect& fillRect, AtlasHandle atlas = {}, int page = 0);

  const SpritePainter* sprites_;
  FontBank* fonts_;
  float pxPerUnit_ = 1.0f;
  bool screenSpace_ = true;
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDraw> draws_;
  std::vector<UiSegment> segments_;
  std::vector<UiOpaqueRect> opaque_;
  std::vector<UiAtlasRequest> requests_;  // of the segment begun last
  std::vector<UiElement> scratchElements_;
  std::vector<engine::Rect> scratchRects_;
  std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash> layouts_;
  std::uint64_t frame_ = 0;
};

}  // namespace cubiklo::desktop
