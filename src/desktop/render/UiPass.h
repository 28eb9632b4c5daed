#pragma once
// Draws UiGeometry: one vertex and index upload per frame, then each segment with its own
// transform (screen canvases map canvas units to the window, world canvases and texts go
// through a camera). Frames and icons are shaded from signed distances in the fragment
// shader (the icon layers sit in a small float texture), glyphs come from the atlas pages,
// uploaded here as they change (a page that grew taller is made anew); bold and outlined
// glyphs come from their grown pages (GrownGlyphs), one sample a pixel. One fragment
// source is built into a program per kind of quad (see UiProgram). Blending is
// premultiplied alpha.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "desktop/render/FontBank.h"
#include "desktop/render/GlObject.h"
#include "desktop/render/GlProgram.h"
#include "desktop/render/Mat4.h"
#include "desktop/render/SpritePainter.h"
#include "desktop/render/UiGeometry.h"

namespace cubiklo::desktop {

// A segment of UI and the transform that puts it on the screen.
struct UiPlacement {
  std::size_t segment = 0;
  Mat4 transform;
};

class UiPass {
 public:
  bool Init(const SpritePainter& sprites, std::string& error);
  // Uploads the frame's triangles and any new glyphs; drops pages of atlases that are gone.
  void Upload(const UiGeometry& geometry, const FontBank& fonts);
  // `depthTested`: world UI, hidden behind nearer models but never hiding anything itself.
  void DrawSegment(const UiGeometry& geometry, std::size_t segment, const Mat4& transform, bool depthTested);
  // World UI, depth-tested, segment after segment in the order given as DrawSegment would
  // draw them, but in one draw for each run of quads of one kind and one glyph page: on
  // software GL a draw of a few quads costs far more than its pixels.
  void DrawPlaced(const UiGeometry& geometry, std::span<const UiPlacement> placed);
  // Draws since the last Upload.
  [[nodiscard]] std::size_t DrawCalls() const { return drawCalls_; }

 private:
  struct PageTexture {
    GlTexture texture;
    int size = 0;
    int rows = 0;  // the page's rows when the texture was made
  };
  struct PlacedRun {
    UiProgram program = UiProgram::Plain;
    const PageTexture* page = nullptr;
    std::size_t first = 0;  // in placedIndexList_
    std::size_t count = 0;
  };

  void UploadAtlas(const AtlasHandle& atlas);
  void SetState(bool depthTested) const;
  [[nodiscard]] const PageTexture* PageOf(const UiDraw& draw) const;

  std::array<GlProgram, kUiProgramCount> programs_;
  std::array<GlProgram, kUiProgramCount> placedPrograms_;  // the transform comes with each vertex
  GlVertexArray vao_;
  GlVertexArray placedVao_;
  GlBuffer vertices_;
  GlBuffer indices_;
  GlBuffer placements_;     // a transform per vertex, for placed draws
  GlBuffer placedIndices_;  // the placed segments' indices in drawing order
  GlTexture layers_;
  std::size_t vertexCapacity_ = 0;
  std::size_t indexCapacity_ = 0;
  std::size_t placementCapacity_ = 0;
  std::size_t placedIndexCapacity_ = 0;
  std::size_t drawCalls_ = 0;
  std::map<std::pair<std::uint64_t, int>, PageTexture> pages_;  // (atlas id, page)
  std::vector<Mat4> transforms_;
  std::vector<std::uint32_t> placedIndexList_;
  std::vector<PlacedRun> runs_;
};

}  // namespace cubiklo::desktop
