#pragma once
// Draws the catalogue's models. Every part lives in one vertex and index buffer built at
// start-up, split into its opaque triangles and its see-through ones (glass, water); per
// frame only the instance buffer (world matrix rows and tint per copy) is uploaded, and the
// copies of a model part are drawn instanced, one draw per group of faces that looks towards
// the camera. Opaque triangles go first; see-through triangles and faded copies are blended
// afterwards without writing depth.
//
// Software GL spends its time per triangle, so three savings keep a full office fluid:
// copies outside the view are not sent; copies are sorted by the side the camera sees them
// from and only their camera-facing groups of faces are drawn; and each group is stored
// largest detail first, so a zoomed-out view draws a prefix and skips what would be under a
// pixel or two (a mug, the thin edge of a desk top, faces that only show from below).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/render/CameraView.h"
#include "desktop/render/GlObject.h"
#include "desktop/render/GlProgram.h"
#include "desktop/render/MeshLod.h"
#include "desktop/render/SceneCollector.h"

namespace cubiklo::desktop {

// Which opaque batches to draw. Settled batches (furniture that has not changed for a
// while) can be kept in an image between frames; the others are drawn every frame.
enum class MeshSet { All, Settled, Unsettled };

class MeshPass {
 public:
  // Frames a batch must stay the same before it counts as settled.
  static constexpr std::uint64_t kSettleFrames = 30;

  bool Init(const SceneCollector& models, std::string& error);
  // Once a frame, drawn or not, with the main view: which batches have settled, and the
  // fingerprint of the settled ones. Only batches that changed are looked at closely. No GL.
  void Track(const FrameScene& frame, const CameraView& view);
  // The frame's instances seen by `view`; call after Track, before drawing through that view.
  void Upload(const FrameScene& frame, const CameraView& view);
  void DrawOpaque(const CameraView& view, MeshSet set = MeshSet::All);
  void DrawBlended(const CameraView& view);
  // The bounding sphere of one model part in its own space.
  [[nodiscard]] Sphere PartBounds(int model, int part) const;
  // A fingerprint of the settled batches as uploaded and of the view; 0 when none settled.
  [[nodiscard]] std::uint64_t SettledKey() const { return settledKey_; }

  // Counted from the first Upload of a frame (see BeginFrame).
  void BeginFrame() { drawCalls_ = 0; }
  [[nodiscard]] std::size_t DrawCalls() const { return drawCalls_; }

 private:
  struct Range {
    GLuint firstIndex = 0;
    std::vector<float> detail;  // per triangle, in drawing order (largest first in each group)
    std::array<TriangleRange, kFacingGroups> groups{};
  };
  struct PartGpu {
    Range opaque;
    Range glass;
    engine::Vec3 centre;
    float radius = 0.0f;
  };
  struct Span {
    const InstanceBatch* batch = nullptr;
    GLintptr offset = 0;  // bytes into the instance buffer
    GLsizei count = 0;    // copies in view
    bool settled = false;
    engine::Vec3 view;  // the view direction as these copies see it, in their own space
  };
  struct History {
    std::uint64_t hash = 0;
    std::uint64_t changedFrame = 0;
  };

  void Begin(const CameraView& view);
  [[nodiscard]] const PartGpu& PartOf(const InstanceBatch& batch) const;
  void Draw(const Span& span, const Range& range, float minDetail);

  GlProgram program_;
  GlVertexArray vao_;
  GlBuffer vertices_;
  GlBuffer indices_;
  GlBuffer instances_;
  std::size_t instanceCapacity_ = 0;         // bytes
  std::vector<std::vector<PartGpu>> parts_;  // [model][part]
  std::vector<Span> spans_;
  std::vector<InstanceData> staging_;
  std::array<std::vector<InstanceData>, 8> bySide_;  // copies sorted by the side they are seen from
  std::size_t drawCalls_ = 0;
  std::unordered_map<int, History> history_;  // by BatchKey
  std::vector<char> settled_;                 // by index in the tracked frame's batches
  std::uint64_t frame_ = 0;
  std::uint64_t settledKey_ = 0;
};

}  // namespace cubiklo::desktop
