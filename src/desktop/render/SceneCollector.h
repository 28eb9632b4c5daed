#pragma once
// Walks a world once per frame and gathers what the renderer draws: the cameras in depth
// order, one instance list per model part (world matrix and tint of every copy, poses
// applied), world-space canvases and world texts with their placement, and the root
// screen-space canvases in sorting order. No GL here, so batching is testable headless.
//
// Only objects active in the hierarchy count; a MeshRenderer draws when it is enabled and
// visible; cameras and canvases when enabled. A canvas inside another canvas belongs to
// its parent's tree and is not listed on its own.

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/render/Mat4.h"
#include "desktop/render/ModelCatalogue.h"

namespace engine {
class World;
class SceneObject;
class Camera;
class Canvas;
class TextMesh;
class Animator;
}  // namespace engine

namespace cubiklo::desktop {

// What the GPU reads per copy: the first three rows of the part's world matrix, then the tint.
struct InstanceData {
  std::array<float, 12> rows{};
  std::array<float, 4> tint{1, 1, 1, 1};
};
static_assert(sizeof(InstanceData) == 16 * sizeof(float));

struct InstanceBatch {
  int model = 0;  // index in ModelCatalogue::Names() order
  int part = 0;
  bool fading = false;    // the tint is see-through: drawn blended with the glass
  bool animated = false;  // posed by an animator: expected to change every frame
  std::vector<InstanceData> instances;
};

struct CameraItem {
  const engine::Camera* camera = nullptr;
};

struct WorldCanvasItem {
  const engine::Canvas* canvas = nullptr;
  Mat4 canvasToWorld;  // canvas units (origin bottom-left) to world
};

struct TextMeshItem {
  const engine::TextMesh* text = nullptr;
  Mat4 localToWorld;
};

struct FrameScene {
  std::vector<CameraItem> cameras;            // increasing depth; ties keep scene order
  std::vector<const InstanceBatch*> batches;  // only batches with instances
  std::vector<WorldCanvasItem> worldCanvases;
  std::vector<TextMeshItem> textMeshes;
  std::vector<const engine::Canvas*> screenCanvases;  // increasing sorting order
  [[nodiscard]] std::size_t InstanceCount() const;
};

class SceneCollector {
 public:
  explicit SceneCollector(const ModelCatalogue& catalogue);

  // The frame's contents; valid until the next Collect.
  const FrameScene& Collect(const engine::World& world);

  [[nodiscard]] int ModelIndex(const std::string& name) const;  // -1 when unknown
  [[nodiscard]] const Model& ModelAt(int index) const { return *models_.at(static_cast<size_t>(index)); }
  [[nodiscard]] std::size_t ModelCount() const { return models_.size(); }

 private:
  void Visit(const engine::SceneObject& object, const Mat4& parentToWorld, const engine::Animator* animator,
             bool insideCanvas);
  void AddMesh(const engine::SceneObject& object, const Mat4& localToWorld, const engine::Animator* animator);
  InstanceBatch& BatchFor(int model, int part, bool fading, bool animated);

  const ModelCatalogue* catalogue_;
  std::vector<const Model*> models_;
  std::unordered_map<std::string, int> modelIndex_;
  // Batches are kept between frames so their storage is reused.
  std::vector<InstanceBatch> pool_;
  std::unordered_map<int, std::size_t> poolIndex_;
  std::vector<PartPose> pose_;
  std::vector<PartPose> previousPose_;
  std::vector<std::pair<int, const engine::Camera*>> cameras_;
  std::vector<const engine::Canvas*> screenCanvases_;
  FrameScene frame_;
};

// One number per kind of batch, the same every frame.
[[nodiscard]] int BatchKey(int model, int part, bool fading, bool animated);
[[nodiscard]] int BatchKey(const InstanceBatch& batch);

// Canvas units to the canvas object's local space: 1 unit = worldUnitsPerPixel, the rect
// centred on the object, in its local x/y plane.
[[nodiscard]] Mat4 WorldCanvasToLocal(const engine::Canvas& canvas);
// An object's local-to-world matrix through its parent chain.
[[nodiscard]] Mat4 LocalToWorld(const engine::SceneObject& object);
// The matrix of one posed part: T(pivot + translation) * R * S * T(-pivot).
[[nodiscard]] Mat4 PoseMatrix(engine::Vec3 pivot, const PartPose& pose);

}  // namespace cubiklo::desktop
