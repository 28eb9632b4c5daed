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

  void AddObject(const engine::SceneObject& object);
  const TextLayoutResult& Layout(std::string_view text, const LayoutOptions& options, AtlasHandle atlas, int align);
  // Glyph quads of a laid-out text; `origin` is the top-left of the box in output units
  // and `unitsPerPx` converts layout pixels to them.
  void EmitGlyphs(const TextLayoutResult& layout, AtlasHandle atlas, engine::Vec2 origin, float unitsPerPx,
                  engine::Color color, engine::Color outline, float boldPx, float outlinePx);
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
  std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash> layouts_;
  std::uint64_t frame_ = 0;
};

}  // namespace cubiklo::desktop
