#pragma once
// Gathers what the renderer draws from a world: the cameras in depth order, one instance
// list per model part (world matrix and tint of every copy, poses applied), world-space
// canvases and world texts with their placement, and the root screen-space canvases in
// sorting order. No GL here, so batching is testable headless.
//
// What it finds is kept between frames: each root's subtree is walked again only when
// something in it was added, removed, switched or moved to another parent (the objects'
// tree revisions say so), and a placement is made again only when a transform on its chain
// changed. Each frame then reads the kept renderers' settings (model, parts, tint,
// visibility) and the animators' poses, and tells which batches came out different.
//
// Only objects active in the hierarchy count; a MeshRenderer draws when it is enabled and
// visible; cameras and canvases when enabled. A canvas inside another canvas belongs to
// its parent's tree and is not listed on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "desktop/render/Mat4.h"
#include "desktop/render/ModelCatalogue.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class World;
class SceneObject;
class Camera;
class Canvas;
class TextMesh;
class Animator;
class MeshRenderer;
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
  bool changed = true;    // its copies differ from the previous Collect's, or are new
  std::vector<InstanceData> instances;
};

// A copy that changed since the previous Collect, where it was and where it is now.
struct CopyChange {
  int model = 0;
  int part = 0;
  bool wasThere = false;
  InstanceData before;
  InstanceData after;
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
  // Some batch changed, appeared or went empty since the previous Collect.
  bool batchesChanged = true;
  // The copies that changed, when they are few; otherwise (or when copies went away)
  // changesListed is false and anything may have changed.
  std::vector<CopyChange> changes;
  bool changesListed = false;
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
  // Roots walked again by the last Collect, for tests of what is kept.
  [[nodiscard]] std::size_t RootsWalked() const { return rootsWalked_; }

 private:
  // An object on the way to something drawn, with its placement as last made.
  struct Node {
    const engine::SceneObject* object = nullptr;
    int parent = -1;                          // index in the same segment; -1 for the root
    int end = 0;                              // index past its subtree's last node
    std::uint32_t revision = 0;               // the transform's when last placed
    std::uint64_t moves = ~std::uint64_t{0};  // the object's move revision when last looked at
    bool stale = true;                        // localToWorld is to be made again
    std::uint32_t placements = 0;             // how many times localToWorld was made
    Mat4 localToWorld;
  };
  // What a renderer's copies were last written from, and where they went: while all of it
  // reads the same and the copies before them in their batches are as many as then, the
  // copies are still right where they are.
  struct MeshInputs {
    std::uint32_t placements = 0;
    engine::Color tint;
    bool visible = false;
    std::string part;
    std::vector<std::string> hiddenParts;
    std::string state, previousState;
    float stateTime = 0, previousTime = 0, blend = 0;
    [[nodiscard]] bool Same(const engine::MeshRenderer& renderer, const engine::Animator* animator,
                            std::uint32_t placed) const;
    void Take(const engine::MeshRenderer& renderer, const engine::Animator* animator, std::uint32_t placed);
  };
  struct MeshItem {
    int node = 0;
    const engine::MeshRenderer* renderer = nullptr;
    const engine::Animator* animator = nullptr;
    std::string model;  // the name modelIndex was looked up for
    int modelIndex = -1;
    bool written = false;  // `inputs` and `slots` say what was written last
    MeshInputs inputs;
    std::vector<std::pair<int, std::size_t>> slots;  // pool entry, copy index
  };
  template <class T>
  struct Placed {
    int node = 0;
    const T* item = nullptr;
  };
  // What one root's subtree holds, in scene order.
  struct Segment {
    engine::Ref<engine::SceneObject> root;
    std::uint64_t revision = 0;
    std::vector<Node> nodes;
    std::vector<MeshItem> meshes;
    std::vector<Placed<engine::Camera>> cameras;
    std::vector<Placed<engine::Canvas>> canvases;
    std::vector<Placed<engine::TextMesh>> texts;
  };

  void Reconcile(const engine::World& world);
  void Rewalk(Segment& segment);
  void Walk(Segment& segment);
  int Visit(Segment& segment, const engine::SceneObject& object, int parent, const engine::Animator* animator,
            bool insideCanvas);
  static void Place(Segment& segment);
  static const Mat4& Placement(Segment& segment, int node);
  void AddMesh(Segment& segment, MeshItem& item);
  // Counts the item's copies as written when they still stand where it wrote them.
  bool KeepMesh(MeshItem& item, const engine::Animator* posedBy, std::uint32_t placed);
  // Where the copy went: its pool entry and index.
  std::pair<int, std::size_t> WriteInstance(int batchKey, int model, int part, bool fading, bool animated,
                                            const InstanceData& data);
  void Gather();

  const ModelCatalogue* catalogue_;
  std::vector<const Model*> models_;
  std::unordered_map<std::string, int> modelIndex_;
  std::vector<Segment> segments_;
  std::vector<const engine::SceneObject*> roots_;  // this frame's, while reconciling
  // Scratch of a walk, kept for its storage.
  std::vector<char> needed_;
  std::vector<int> remap_;
  std::vector<Node> kept_;
  std::uint64_t worldId_ = 0;
  std::uint64_t structureRevision_ = 0;
  std::size_t rootsWalked_ = 0;
  // Batches are kept between frames: their copies are overwritten in place, which tells
  // what changed. Found by BatchKey.
  std::vector<InstanceBatch> pool_;
  std::vector<int> poolIndex_;       // by BatchKey; -1: none yet
  std::vector<std::size_t> filled_;  // copies written this frame, per pool entry
  std::vector<PartPose> pose_;
  std::vector<PartPose> previousPose_;
  std::vector<std::pair<int, const engine::Camera*>> cameras_;
  std::vector<const engine::Canvas*> screenCanvases_;
  std::size_t lastBatchCount_ = 0;
  static constexpr std::size_t kListedChanges = 32;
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
