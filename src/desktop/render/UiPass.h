#pragma once
// Draws UiGeometry: one vertex and index upload per frame, then each segment with its own
// transform (screen canvases map canvas units to the window, world canvases and texts go
// through a camera). Frames and icons are shaded from signed distances in the fragment
// shader (the icon layers sit in a small float texture), glyphs come from the atlas pages,
// uploaded here as they change (a page that grew taller is made anew). One fragment
// source is built into a program per kind of quad (see UiProgram). Blending is
// premultiplied alpha.

#include <array>
#include <cstdint>
#include <map>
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

class UiPass {
 public:
  bool Init(const SpritePainter& sprites, std::string& error);
  // Uploads the frame's triangles and any new glyphs; drops pages of atlases that are gone.
  void Upload(const UiGeometry& geometry, const FontBank& fonts);
  // `depthTested`: world UI, hidden behind nearer models but never hiding anything itself.
  void DrawSegment(const UiGeometry& geometry, std::size_t segment, const Mat4& transform, bool depthTested);
  // Draws since the last Upload.
  [[nodiscard]] std::size_t DrawCalls() const { return drawCalls_; }

 private:
  void UploadAtlas(const AtlasHandle& atlas);

  std::array<GlProgram, kUiProgramCount> programs_;
  GlVertexArray vao_;
  GlBuffer vertices_;
  GlBuffer indices_;
  GlTexture layers_;
  std::size_t vertexCapacity_ = 0;
  std::size_t indexCapacity_ = 0;
  std::size_t drawCalls_ = 0;
  struct PageTexture {
    GlTexture texture;
    int size = 0;
    int rows = 0;  // the page's rows when the texture was made
  };
  std::map<std::pair<std::uint64_t, int>, PageTexture> pages_;  // (atlas id, page)
};

}  // namespace cubiklo::desktop
