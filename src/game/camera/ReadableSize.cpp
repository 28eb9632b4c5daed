#include "game/camera/ReadableSize.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace cubiklo {
namespace {

// Wakes the panels of a camera when the host has drawn it at another scale: the scale is
// written between frames, so a look at the start of each frame sees what every panel's
// Update of that frame would have seen.
class ReadableSizeWatch {
 public:
  explicit ReadableSizeWatch(engine::World& world)
      : world_(&world), step_(world.AddFrameStart([this](float) { Look(); })) {}
  ~ReadableSizeWatch() { world_->RemoveSystem(step_); }
  ReadableSizeWatch(const ReadableSizeWatch&) = delete;
  ReadableSizeWatch& operator=(const ReadableSizeWatch&) = delete;

  void Add(engine::Camera& camera, ReadableSize& panel) {
    for (Watched& w : watched_) {
      if (w.camera.Get() == &camera) {
        w.panels.emplace_back(panel);
        return;
      }
    }
    watched_.push_back({engine::Ref<engine::Camera>(camera), camera.drawnPixelsPerUnit, {}});
    watched_.back().panels.emplace_back(panel);
  }

 private:
  struct Watched {
    engine::Ref<engine::Camera> camera;
    float seen = 0.0f;
    std::vector<engine::Ref<ReadableSize>> panels;
  };

  void Look() {
    for (Watched& w : watched_) {
      const engine::Camera* camera = w.camera.Get();
      if (camera == nullptr || camera->drawnPixelsPerUnit == w.seen) continue;
      w.seen = camera->drawnPixelsPerUnit;
      std::erase_if(w.panels, [](const engine::Ref<ReadableSize>& p) { return !p; });
      for (const engine::Ref<ReadableSize>& panel : w.panels) panel->WakeUpdates();
    }
  }

  engine::World* world_;
  std::uint64_t step_;
  std::vector<Watched> watched_;
};

}  // namespace

float ReadableSize::ScaleFor(float pixelsPerWorldUnit, float worldUnitsPerCanvasUnit, float least) {
  const float pixelsPerCanvasUnit = pixelsPerWorldUnit * worldUnitsPerCanvasUnit;
  if (!(pixelsPerCanvasUnit > 0.0f) || !std::isfinite(pixelsPerCanvasUnit)) return 1.0f;
  return std::max(1.0f, least / pixelsPerCanvasUnit);
}

void ReadableSize::Awake() {
  if (engine::SceneObject* o = world().FindWithTagKept("MainCamera")) camera_ = o->GetComponent<engine::Camera>();
  canvas_ = gameObject().GetComponent<engine::Canvas>();
  if (engine::Camera* camera = camera_.Get()) world().SceneService<ReadableSizeWatch>().Add(*camera, *this);
}

void ReadableSize::Update() {
  // Until the camera is drawn at another scale (or the panel is switched on again) the same
  // inputs give the same scale.
  SleepUpdates();
  const engine::Canvas* canvas = canvas_.Get();
  if (!camera_ || canvas == nullptr) return;
  const float scale = ScaleFor(camera_->drawnPixelsPerUnit, canvas->worldUnitsPerPixel, minPixelsPerCanvasUnit);
  // Small wobbles of the view (a glide) are not worth a new placement every frame.
  if (std::fabs(scale - applied_) < 0.01f * applied_) return;
  applied_ = scale;
  transform().SetLocalScale({scale, scale, scale});
}

}  // namespace cubiklo
