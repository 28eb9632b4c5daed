#pragma once
// The UI triangles of a frame, kept between frames. Each canvas tree and world text is one
// segment; a segment is built again only when what its triangles are made from reads
// otherwise (UiGeometry::RecordInputs: rectangles, colours, texts, fills, button looks, the
// scale and the language) or its tree changed, and is otherwise put back as it was built.
// When no segment changed and they come in the same order, the geometry is left as it was
// and the frame says so, which lets a still picture be told apart without comparing its
// triangles.
//
// Everything a segment is made from is read every frame, so a change is never missed; what
// is saved is building (walking the tree for its parts, laying out and placing glyphs).

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "desktop/render/UiGeometry.h"

namespace engine {
class SceneObject;
class TextMesh;
}  // namespace engine

namespace cubiklo::desktop {

class RetainedUi {
 public:
  explicit RetainedUi(UiGeometry& ui) : ui_(&ui) {}

  // Starts listing a frame's segments, in drawing order.
  void Begin(std::uint64_t worldId);
  // A canvas tree, or a world text, at `pxPerUnit` screen pixels per unit: its segment's index.
  std::size_t AddCanvas(const engine::SceneObject& root, float pxPerUnit, bool screenSpace);
  std::size_t AddText(const engine::TextMesh& text, float pxPerUnit);
  // Brings the geometry up to date: false when it was left as the last frame's.
  bool End();

  // Segments built afresh by the last End, for tests of what is kept.
  [[nodiscard]] std::size_t SegmentsBuilt() const { return built_; }

 private:
  struct Entry {
    std::uint64_t treeRevision = 0;
    std::uint64_t lastFrame = 0;
    std::vector<UiElement> elements;
    std::vector<engine::Rect> rects;
    std::vector<unsigned char> inputs;
    UiSegmentCopy built;
    bool valid = false;  // `built` matches `inputs`
  };
  struct Listed {
    Entry* entry = nullptr;
    const engine::TextMesh* text = nullptr;
    float pxPerUnit = 1.0f;
    bool screenSpace = false;
    bool dirty = false;
  };

  std::size_t Add(Entry& entry, const engine::TextMesh* text, float pxPerUnit, bool screenSpace);
  void Forget();

  UiGeometry* ui_;
  std::unordered_map<const void*, Entry> entries_;  // by canvas object or world text
  std::vector<Listed> listed_;
  std::vector<const Entry*> lastOrder_;
  std::vector<unsigned char> scratch_;
  std::uint64_t worldId_ = 0;
  std::uint64_t frame_ = 0;
  std::size_t built_ = 0;
  bool anyDirty_ = false;
};

}  // namespace cubiklo::desktop
