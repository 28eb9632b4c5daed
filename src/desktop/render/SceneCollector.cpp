#include "desktop/render/SceneCollector.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {

using engine::Vec3;

namespace {

InstanceData ToInstance(const Mat4& m, engine::Color tint) {
  InstanceData d;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) d.rows[static_cast<size_t>(row * 4 + column)] = m.at(row, column);
  }
  d.tint = {tint.r, tint.g, tint.b, tint.a};
  return d;
}

bool IsHidden(const engine::MeshRenderer& renderer, const std::string& part) {
  if (!renderer.part.empty()) return renderer.part != part;
  return std::find(renderer.hiddenParts.begin(), renderer.hiddenParts.end(), part) != renderer.hiddenParts.end();
}

}  // namespace

int BatchKey(int model, int part, bool fading, bool animated) {
  return ((model * 64 + part) * 2 + (fading ? 1 : 0)) * 2 + (animated ? 1 : 0);
}

int BatchKey(const InstanceBatch& batch) { return BatchKey(batch.model, batch.part, batch.fading, batch.animated); }

std::size_t FrameScene::InstanceCount() const {
  std::size_t n = 0;
  for (const InstanceBatch* b : batches) n += b->instances.size();
  return n;
}

Mat4 WorldCanvasToLocal(const engine::Canvas& canvas) {
  const float s = canvas.worldUnitsPerPixel;
  return Mat4::Scale({s, s, s}) * Mat4::Translation({-canvas.size.x * 0.5f, -canvas.size.y * 0.5f, 0.0f});
}

Mat4 LocalToWorld(const engine::SceneObject& object) {
  const engine::Transform& t = object.transform;
  const Mat4 local = Mat4::Trs(t.localPosition(), t.localRotation(), t.localScale());
  return object.parent() != nullptr ? LocalToWorld(*object.parent()) * local : local;
}

Mat4 PoseMatrix(Vec3 pivot, const PartPose& pose) {
  return Mat4::Translation(pivot + pose.translation) * Mat4::Trs({}, pose.rotation, pose.scale) *
         Mat4::Translation(-pivot);
}

SceneCollector::SceneCollector(const ModelCatalogue& catalogue) : catalogue_(&catalogue) {
  for (const std::string_view name : catalogue.Names()) {
    const Model* model = catalogue.Find(name);
    modelIndex_.emplace(std::string(name), static_cast<int>(models_.size()));
    models_.push_back(model);
  }
}

int SceneCollector::ModelIndex(const std::string& name) const {
  const auto it = modelIndex_.find(name);
  return it != modelIndex_.end() ? it->second : -1;
}

InstanceBatch& SceneCollector::BatchFor(int model, int part, bool fading, bool animated) {
  const int key = BatchKey(model, part, fading, animated);
  const auto [it, added] = poolIndex_.try_emplace(key, pool_.size());
  if (added) pool_.push_back({model, part, fading, animated, {}});
  return pool_[it->second];
}

const FrameScene& SceneCollector::Collect(const engine::World& world) {
  for (InstanceBatch& b : pool_) b.instances.clear();
  cameras_.clear();
  screenCanvases_.clear();
  frame_.worldCanvases.clear();
  frame_.textMeshes.clear();

  world.ForEachRoot([&](engine::SceneObject& root) { Visit(root, Mat4::Identity(), nullptr, false); });

  frame_.cameras.clear();
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& c : cameras_) frame_.cameras.push_back({c.second});

  frame_.batches.clear();
  for (const InstanceBatch& b : pool_) {
    if (!b.instances.empty()) frame_.batches.push_back(&b);
  }

  std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  frame_.screenCanvases = screenCanvases_;
  return frame_;
}

void SceneCollector::Visit(const engine::SceneObject& object, const Mat4& parentToWorld,
                           const engine::Animator* animator, bool insideCanvas) {
  if (!object.activeInHierarchy()) return;
  const engine::Transform& t = object.transform;
  const Mat4 localToWorld = parentToWorld * Mat4::Trs(t.localPosition(), t.localRotation(), t.localScale());

  for (const auto& component : object.components()) {
    const engine::Component* c = component.get();
    if (const auto* a = dynamic_cast<const engine::Animator*>(c); a != nullptr && a->enabled()) {
      animator = a;
    }
  }
  for (const auto& component : object.components()) {
    const engine::Component* c = component.get();
    if (!c->enabled()) continue;
    if (const auto* camera = dynamic_cast<const engine::Camera*>(c)) {
      cameras_.emplace_back(camera->depth, camera);
    } else if (const auto* canvas = dynamic_cast<const engine::Canvas*>(c)) {
      if (insideCanvas) continue;
      if (canvas->renderMode == engine::RenderMode::ScreenSpace) {
        screenCanvases_.push_back(canvas);
      } else {
        frame_.worldCanvases.push_back({canvas, localToWorld * WorldCanvasToLocal(*canvas)});
      }
    } else if (const auto* text = dynamic_cast<const engine::TextMesh*>(c)) {
      frame_.textMeshes.push_back({text, localToWorld});
    }
  }
  AddMesh(object, localToWorld, animator);

  const bool childrenInCanvas = insideCanvas || object.GetComponent<engine::Canvas>() != nullptr;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    Visit(object.child(i), localToWorld, animator, childrenInCanvas);
  }
}

void SceneCollector::AddMesh(const engine::SceneObject& object, const Mat4& localToWorld,
                             const engine::Animator* animator) {
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr || !renderer->enabled() || !renderer->visible) return;
  const int index = ModelIndex(renderer->model);
  if (index < 0) return;
  const Model& model = *models_[static_cast<size_t>(index)];

  // Only animated models pay for poses; a static model's parts sit where they were built.
  const bool posed = animator != nullptr && !catalogue_->Clips(model).empty();
  if (posed) {
    catalogue_->Pose(model, animator->stateName(), animator->stateTime(), pose_);
    const float blend = animator->blend();
    if (blend < 1.0f && !animator->previousStateName().empty()) {
      catalogue_->Pose(model, animator->previousStateName(), animator->previousStateTime(), previousPose_);
      for (std::size_t i = 0; i < pose_.size(); ++i) pose_[i] = PartPose::Lerp(previousPose_[i], pose_[i], blend);
    }
  }
  const bool fading = renderer->tint.a < 0.999f;
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& part = model.parts[i];
    if (IsHidden(*renderer, part.name)) continue;
    const Mat4 m = posed ? localToWorld * PoseMatrix(part.pivot, pose_[i]) : localToWorld;
    BatchFor(index, static_cast<int>(i), fading, posed).instances.push_back(ToInstance(m, renderer->tint));
  }
}

}  // namespace cubiklo::desktop
