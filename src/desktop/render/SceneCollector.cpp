/*
 * Turns a world into the lists a frame is drawn from: batches of model part copies, cameras,
 * canvases and texts. Each root object has a segment with its flattened tree and the drawable
 * components found in it. Collect brings the segments up to date, marks moved nodes, writes part
 * copies into pooled batches and then gathers the lists. Batches still hold the last frame's
 * copies while they are refilled, so writing also finds what changed, and a mesh whose inputs and
 * positions are the same is skipped.
 */
#include "desktop/render/SceneCollector.h"

#include <algorithm>
#include <cstring>

#include "desktop/render/ComponentKinds.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace cubiklo::desktop {

using engine::Vec3;

namespace {

// A static object, so Placement can bind a reference to it for a root without copying a matrix.
const Mat4& Mat4Identity() {
  static const Mat4 identity = Mat4::Identity();
  return identity;
}

// Keeps the top three rows, row by row, so the y translation (row 1, column 3) lands at index 7.
// The fourth row is dropped, being 0 0 0 1 for the affine placements used here.
InstanceData ToInstance(const Mat4& m, engine::Color tint) {
  InstanceData d;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) d.rows[static_cast<size_t>(row * 4 + column)] = m.at(row, column);
  }
  d.tint = {tint.r, tint.g, tint.b, tint.a};
  return d;
}

// A renderer that names one part shows that part alone, and its hiddenParts are then not looked
// at.
bool IsHidden(const engine::MeshRenderer& renderer, const std::string& part) {
  if (!renderer.part.empty()) return renderer.part != part;
  return std::find(renderer.hiddenParts.begin(), renderer.hiddenParts.end(), part) != renderer.hiddenParts.end();
}

}  // namespace

// Packs the four values into one index, 256 keys to a model: model 2, part 5, fading, not animated
// gives ((2 * 64 + 5) * 2 + 1) * 2 = 534. Part indices have to stay below 64, or they would run
// into the next model's keys.
int BatchKey(int model, int part, bool fading, bool animated) {
  return ((model * 64 + part) * 2 + (fading ? 1 : 0)) * 2 + (animated ? 1 : 0);
}

int BatchKey(const InstanceBatch& batch) { return BatchKey(batch.model, batch.part, batch.fading, batch.animated); }

std::size_t FrameScene::InstanceCount() const {
  std::size_t n = 0;
  for (const InstanceBatch* b : batches) n += b->instances.size();
  return n;
}

// The shift to the centre applies first, then the scale: with a size of 200 x 100 and 0.01 units
// per pixel, canvas point (0, 0) lands at (-1, -0.5) and (200, 100) at (1, 0.5).
Mat4 WorldCanvasToLocal(const engine::Canvas& canvas) {
  const float s = canvas.worldUnitsPerPixel;
  return Mat4::Scale({s, s, s}) * Mat4::Translation({-canvas.size.x * 0.5f, -canvas.size.y * 0.5f, 0.0f});
}

// Climbs to the root and computes each level anew on every call; Placement multiplies in the same
// order but keeps its results.
Mat4 LocalToWorld(const engine::SceneObject& object) {
  const engine::Transform& t = object.transform;
  const Mat4 local = Mat4::Trs(t.localPosition(), t.localRotation(), t.localScale());
  return object.parent() != nullptr ? LocalToWorld(*object.parent()) * local : local;
}

// Turns and scales a part about its pivot, which stays put unless the pose translates it. With the
// pivot at x = 2 and a scale of 3, the last column gets -2 * 3 + 2 = -4, so x = 2 maps to 6 - 4 =
// 2.
Mat4 PoseMatrix(Vec3 pivot, const PartPose& pose) {
  // T(pivot + translation) * R * S * T(-pivot) without the two full products: the same sums
  // in the same order (the products' other terms are exact zeros and ones), so the numbers
  // are those of the three matrices multiplied out.
  Mat4 m = Mat4::Trs({}, pose.rotation, pose.scale);
  const Vec3 to = pivot + pose.translation;
  const Vec3 from = -pivot;
  const float shift[3] = {to.x, to.y, to.z};
  for (int row = 0; row < 3; ++row) {
    float sum = 0.0f;
    sum += m.at(row, 0) * from.x;
    sum += m.at(row, 1) * from.y;
    sum += m.at(row, 2) * from.z;
    sum += shift[row];
    m.at(row, 3) = sum;
  }
  return m;
}

// A model's index is its place in the catalogue's list of names. The catalogue is kept by pointer
// and has to outlive the collector.
SceneCollector::SceneCollector(const ModelCatalogue& catalogue) : catalogue_(&catalogue) {
  for (const std::string_view name : catalogue.Names()) {
    const Model* model = catalogue.Find(name);
    modelIndex_.emplace(std::string(name), static_cast<int>(models_.size()));
    models_.push_back(model);
  }
  // The key of the model one past the last is the number of keys, 768 for three models; -1 marks a
  // key that has no batch yet.
  poolIndex_.assign(static_cast<std::size_t>(BatchKey(static_cast<int>(models_.size()), 0, false, false)), -1);
}

int SceneCollector::ModelIndex(const std::string& name) const {
  const auto it = modelIndex_.find(name);
  return it != modelIndex_.end() ? it->second : -1;
}

// The result is the collector's own frame, overwritten by the next call, and its batches point
// into pool_.
const FrameScene& SceneCollector::Collect(const engine::World& world) {
  rootsWalked_ = 0;
  // The world's id is compared too, so another world is reconciled even if its revision is equal.
  if (world.id() != worldId_ || world.structureRevision() != structureRevision_) Reconcile(world);
  worldId_ = world.id();
  structureRevision_ = world.structureRevision();
  for (Segment& segment : segments_) Place(segment);

  // Only the fill counts start again from zero; the old copies stay in the batches for
  // WriteInstance to compare with.
  filled_.assign(pool_.size(), 0);
  frame_.changes.clear();
  frame_.changesListed = true;
  for (InstanceBatch& b : pool_) b.changed = false;
  for (Segment& segment : segments_) {
    for (MeshItem& item : segment.meshes) AddMesh(segment, item);
  }
  Gather();
  return frame_;
}

// Clearing keeps the vectors' storage for the new walk. A root that is gone leaves the segment
// empty.
void SceneCollector::Rewalk(Segment& segment) {
  segment.nodes.clear();
  segment.meshes.clear();
  segment.cameras.clear();
  segment.canvases.clear();
  segment.texts.clear();
  if (const engine::SceneObject* root = segment.root.Get()) segment.revision = root->treeRevision();
  Walk(segment);
  ++rootsWalked_;
}

void SceneCollector::Reconcile(const engine::World& world) {
  // Most often the roots are the ones of last frame, in the same order: only those whose
  // subtree changed are walked again, in place.
  roots_.clear();
  world.ForEachRoot([&](engine::SceneObject& root) { roots_.push_back(&root); });
  bool same = roots_.size() == segments_.size();
  for (std::size_t i = 0; same && i < roots_.size(); ++i) same = segments_[i].root.Get() == roots_[i];
  if (same) {
    for (Segment& segment : segments_) {
      if (segment.revision != segment.root.Get()->treeRevision()) Rewalk(segment);
    }
    return;
  }
  // Segments of roots that are still there and unchanged are kept as they are.
  std::unordered_map<const engine::SceneObject*, std::size_t> previous;
  // Roots that no longer exist give null here and are left out, so their segments end with the old
  // list.
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (const engine::SceneObject* root = segments_[i].root.Get()) previous.emplace(root, i);
  }
  // Built in the world's root order, since that order decides where copies land in their batches
  // and how sorting ties fall.
  std::vector<Segment> next;
  world.ForEachRoot([&](engine::SceneObject& root) {
    const auto it = previous.find(&root);
    if (it != previous.end() && segments_[it->second].revision == root.treeRevision()) {
      next.push_back(std::move(segments_[it->second]));
      return;
    }
    // A changed root is walked again into its old storage.
    Segment& fresh = it != previous.end() ? next.emplace_back(std::move(segments_[it->second])) : next.emplace_back();
    fresh.root = root;
    Rewalk(fresh);
  });
  segments_ = std::move(next);
}

// Flattens the tree under the root, drops the nodes nothing needs, and renumbers the rest. If node
// 1 of three is an empty leaf, nodes 0 and 2 become 0 and 1, remap reads 0, -1, 1, and the listed
// components follow it.
void SceneCollector::Walk(Segment& segment) {
  const engine::SceneObject* root = segment.root.Get();
  if (root != nullptr) Visit(segment, *root, -1, nullptr, false);
  // Objects with nothing drawn at or under them are dropped; pre-order keeps every parent
  // before its children, so one pass from the end marks who is needed.
  std::vector<char>& needed = needed_;
  needed.assign(segment.nodes.size(), 0);
  auto need = [&](int node) { needed[static_cast<std::size_t>(node)] = 1; };
  for (const MeshItem& m : segment.meshes) need(m.node);
  for (const auto& c : segment.cameras) need(c.node);
  for (const auto& c : segment.canvases) need(c.node);
  for (const auto& t : segment.texts) need(t.node);
  // Children come before their parents in this direction, so a mark climbs all the way to the
  // root.
  for (std::size_t i = segment.nodes.size(); i-- > 0;) {
    const int parent = segment.nodes[i].parent;
    if (needed[i] != 0 && parent >= 0) need(parent);
  }
  std::vector<int>& remap = remap_;
  remap.assign(segment.nodes.size(), -1);
  std::vector<Node>& kept = kept_;
  kept.clear();
  for (std::size_t i = 0; i < segment.nodes.size(); ++i) {
    if (needed[i] == 0) continue;
    Node node = segment.nodes[i];
    // The parent was kept and renumbered earlier in this loop, because a needed node's parent is
    // needed too and precedes it.
    node.parent = node.parent >= 0 ? remap[static_cast<std::size_t>(node.parent)] : -1;
    remap[i] = static_cast<int>(kept.size());
    kept.push_back(node);
  }
  // Sets each end to one past the node's last descendant, which Place uses to jump over a subtree.
  // For a root with children 1 and 3, and 2 under 1, the ends are 4, 3, 3, 4. Going backwards, a
  // node's end is final before its parent takes it.
  for (std::size_t i = kept.size(); i-- > 0;) {
    Node& node = kept[i];
    node.end = std::max(node.end, static_cast<int>(i) + 1);
    if (node.parent >= 0) {
      Node& parent = kept[static_cast<std::size_t>(node.parent)];
      parent.end = std::max(parent.end, node.end);
    }
  }
  // The swap leaves the old node list in kept_, whose storage serves the next walk.
  segment.nodes.swap(kept);
  for (MeshItem& m : segment.meshes) m.node = remap[static_cast<std::size_t>(m.node)];
  for (auto& c : segment.cameras) c.node = remap[static_cast<std::size_t>(c.node)];
  for (auto& c : segment.canvases) c.node = remap[static_cast<std::size_t>(c.node)];
  for (auto& t : segment.texts) t.node = remap[static_cast<std::size_t>(t.node)];
}

// Appends the object and its subtree in pre-order and lists what can be drawn. An inactive object
// ends the descent, so nothing beneath it is listed. The animator is handed down by value, so one
// found in a branch does not reach its siblings.
int SceneCollector::Visit(Segment& segment, const engine::SceneObject& object, int parent,
                          const engine::Animator* animator, bool insideCanvas) {
  if (!object.activeInHierarchy()) return -1;
  const int node = static_cast<int>(segment.nodes.size());
  // This reference is used only before the children are visited, as their own additions may move
  // the vector's storage; children get the index instead.
  Node& added = segment.nodes.emplace_back();
  added.object = &object;
  added.parent = parent;

  bool hasCanvas = false;
  const engine::MeshRenderer* renderer = nullptr;
  for (const auto& component : object.components()) {
    const engine::Component* c = component.get();
    const std::uint32_t kinds = KindsOf(*c);
    if (kinds == 0) continue;
    if ((kinds & kAnimatorKind) != 0 && c->enabled()) animator = static_cast<const engine::Animator*>(c);
    // The first live renderer is taken whether enabled or not, so when it is disabled a later one
    // on the same object is not drawn instead.
    if ((kinds & kMeshRendererKind) != 0 && renderer == nullptr && c->Alive()) {
      renderer = static_cast<const engine::MeshRenderer*>(c);
    }
    // Set before the enabled check, so a disabled canvas still keeps canvases below it from being
    // listed as outermost ones.
    if ((kinds & kCanvasKind) != 0) hasCanvas = true;
    if (!c->enabled()) continue;
    if ((kinds & kCameraKind) != 0) {
      segment.cameras.push_back({node, static_cast<const engine::Camera*>(c)});
    } else if ((kinds & kCanvasKind) != 0) {
      if (!insideCanvas) segment.canvases.push_back({node, static_cast<const engine::Canvas*>(c)});
    } else if ((kinds & kTextMeshKind) != 0) {
      segment.texts.push_back({node, static_cast<const engine::TextMesh*>(c)});
    }
  }
  // Done after the loop so that an animator placed later in the component list still poses this
  // object's mesh.
  if (renderer != nullptr && renderer->enabled()) {
    MeshItem& item = segment.meshes.emplace_back();
    item.node = node;
    item.renderer = renderer;
    item.animator = animator;
  }

  const bool childrenInCanvas = insideCanvas || hasCanvas;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    Visit(segment, object.child(i), node, animator, childrenInCanvas);
  }
  return node;
}

void SceneCollector::Place(Segment& segment) {
  // Only marks what moved; placements are made when something drawn asks for them, so
  // hidden parts (particles waiting for their moment) cost nothing while their owner walks.
  std::vector<Node>& nodes = segment.nodes;
  for (std::size_t i = 0; i < nodes.size();) {
    Node& node = nodes[i];
    const engine::SceneObject& object = *node.object;
    // Parents come first in the list, so staleness spreads down the whole subtree in this one
    // pass.
    const bool parentStale = node.parent >= 0 && nodes[static_cast<std::size_t>(node.parent)].stale;
    if (!parentStale && object.moveRevision() == node.moves) {
      i = static_cast<std::size_t>(node.end);  // nothing under here moved
      continue;
    }
    // A new move revision with an unchanged transform means the movement is further down, so the
    // node keeps its placement and the pass goes on to its children.
    node.moves = object.moveRevision();
    if (parentStale || node.revision != object.transform.revision()) node.stale = true;
    ++i;
  }
}

// Brings a stale node up to date, stale ancestors first, and returns a reference into the segment
// that holds until the segment is walked again. A node that is not stale needs no look at its
// ancestors, since Place marks everything below a stale one.
const Mat4& SceneCollector::Placement(Segment& segment, int index) {
  Node& node = segment.nodes[static_cast<std::size_t>(index)];
  if (!node.stale) return node.localToWorld;
  const Mat4& parent = node.parent >= 0 ? Placement(segment, node.parent) : Mat4Identity();
  const engine::Transform& t = node.object->transform;
  node.localToWorld = parent * Mat4::Trs(t.localPosition(), t.localRotation(), t.localScale());
  node.revision = t.revision();
  node.stale = false;
  // The count tells KeepMesh that the node was placed again, without comparing matrices.
  ++node.placements;
  return node.localToWorld;
}

// Puts one copy at the next free position of its batch, making the batch on first use, and returns
// the batch's slot and that position. A copy differing in its bytes from the one already there
// marks the batch changed.
std::pair<int, std::size_t> SceneCollector::WriteInstance(int batchKey, int model, int part, bool fading, bool animated,
                                                          const InstanceData& data) {
  int& slot = poolIndex_[static_cast<std::size_t>(batchKey)];
  if (slot < 0) {
    slot = static_cast<int>(pool_.size());
    pool_.push_back({model, part, fading, animated, true, {}});
    filled_.push_back(0);
  }
  InstanceBatch& batch = pool_[static_cast<std::size_t>(slot)];
  std::size_t& n = filled_[static_cast<std::size_t>(slot)];
  if (n < batch.instances.size()) {
    InstanceData& old = batch.instances[n];
    if (std::memcmp(&old, &data, sizeof data) != 0) {
      // Once kListedChanges entries are stored, further changes only clear changesListed, which
      // says that the list is incomplete.
      if (frame_.changes.size() < kListedChanges)
        frame_.changes.push_back({model, part, true, old, data});
      else
        frame_.changesListed = false;
      old = data;
      batch.changed = true;
    }
  } else {
    if (frame_.changes.size() < kListedChanges)
      frame_.changes.push_back({model, part, false, {}, data});
    else
      frame_.changesListed = false;
    batch.instances.push_back(data);
    batch.changed = true;
  }
  return {slot, n++};
}

// Compares exactly, without tolerance, everything the mesh's copies are made from. A null animator
// means the mesh is not posed, and the animation fields are then not read.
bool SceneCollector::MeshInputs::Same(const engine::MeshRenderer& renderer, const engine::Animator* animator,
                                      std::uint32_t placed) const {
  if (placed != placements || visible != renderer.visible || !(tint == renderer.tint) || part != renderer.part ||
      hiddenParts != renderer.hiddenParts) {
    return false;
  }
  if (animator == nullptr) return true;
  return stateTime == animator->stateTime() && previousTime == animator->previousStateTime() &&
         blend == animator->blend() && state == animator->stateName() && previousState == animator->previousStateName();
}

// Records what Same compares; a new input that affects the copies has to be added to both.
void SceneCollector::MeshInputs::Take(const engine::MeshRenderer& renderer, const engine::Animator* animator,
                                      std::uint32_t placed) {
  placements = placed;
  tint = renderer.tint;
  visible = renderer.visible;
  part = renderer.part;
  hiddenParts = renderer.hiddenParts;
  if (animator == nullptr) return;
  state = animator->stateName();
  previousState = animator->previousStateName();
  stateTime = animator->stateTime();
  previousTime = animator->previousStateTime();
  blend = animator->blend();
}

// Leaves a mesh's copies in place when its inputs are the same and each batch is filled just up to
// the position the mesh had. If it sat at position 3 and an earlier mesh has gone, the count is 2
// and the mesh is written again.
bool SceneCollector::KeepMesh(MeshItem& item, const engine::Animator* posedBy, std::uint32_t placed) {
  if (!item.written || !item.inputs.Same(*item.renderer, posedBy, placed)) return false;
  for (const auto& [slot, index] : item.slots) {
    if (filled_[static_cast<std::size_t>(slot)] != index) return false;
  }
  // Counts advance only after every slot has matched, so a refusal leaves nothing half counted.
  // One check per slot is enough because the part is in the key, giving each part of a mesh its
  // own batch.
  for (const auto& slot : item.slots) ++filled_[static_cast<std::size_t>(slot.first)];
  return true;
}

void SceneCollector::AddMesh(Segment& segment, MeshItem& item) {
  const engine::MeshRenderer& renderer = *item.renderer;
  // The name is looked up only when it changes; the stored copies belong to the old model, so they
  // cannot be kept.
  if (renderer.model != item.model) {
    item.model = renderer.model;
    item.modelIndex = ModelIndex(item.model);
    item.written = false;
  }
  const int index = item.modelIndex;
  if (index < 0 || !renderer.visible) {
    // Other meshes may take its positions meanwhile, so it has to be written afresh when it shows
    // again.
    item.written = false;
    return;
  }
  const Model& model = *models_[static_cast<size_t>(index)];
  const Mat4& localToWorld = Placement(segment, item.node);
  // Read after Placement, which may have just raised the count.
  const std::uint32_t placed = segment.nodes[static_cast<std::size_t>(item.node)].placements;
  // Only animated models pay for poses; a static model's parts sit where they were built.
  const engine::Animator* animator = item.animator;
  const bool posed = animator != nullptr && !catalogue_->Clips(model).empty();
  if (KeepMesh(item, posed ? animator : nullptr, placed)) return;

  if (posed) {
    catalogue_->Pose(model, animator->stateName(), animator->stateTime(), pose_);
    const float blend = animator->blend();
    // Below 1 the pose is mixed with that of the previous state; without a previous state the
    // current pose stands alone.
    if (blend < 1.0f && !animator->previousStateName().empty()) {
      catalogue_->Pose(model, animator->previousStateName(), animator->previousStateTime(), previousPose_);
      for (std::size_t i = 0; i < pose_.size(); ++i) pose_[i] = PartPose::Lerp(previousPose_[i], pose_[i], blend);
    }
  }
  // Fading is in the batch key, so a tint alpha going from 1 to 0.5 moves the copies to other
  // batches.
  const bool fading = renderer.tint.a < 0.999f;
  item.slots.clear();
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& part = model.parts[i];
    if (IsHidden(renderer, part.name)) continue;
    const Mat4 m = posed ? localToWorld * PoseMatrix(part.pivot, pose_[i]) : localToWorld;
    const int part_ = static_cast<int>(i);
    item.slots.push_back(WriteInstance(BatchKey(index, part_, fading, posed), index, part_, fading, posed,
                                       ToInstance(m, renderer.tint)));
  }
  item.inputs.Take(renderer, posed ? animator : nullptr, placed);
  item.written = true;
}

// Runs after all meshes are written, because only then are the fill counts final and pool_ no
// longer growing, which would invalidate pointers to its batches.
void SceneCollector::Gather() {
  frame_.batches.clear();
  bool changed = false;
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    InstanceBatch& b = pool_[i];
    if (filled_[i] != b.instances.size()) {
      // Copies that went away are not listed.
      if (filled_[i] < b.instances.size()) frame_.changesListed = false;
      // Cuts off copies left from the last frame: a batch of 5 filled to 3 loses its last two.
      b.instances.resize(filled_[i]);
      b.changed = true;
    }
    if (b.changed) changed = true;
    if (!b.instances.empty()) frame_.batches.push_back(&b);
  }
  frame_.batchesChanged = changed || frame_.batches.size() != lastBatchCount_;
  lastBatchCount_ = frame_.batches.size();

  cameras_.clear();
  screenCanvases_.clear();
  frame_.worldCanvases.clear();
  frame_.textMeshes.clear();
  for (Segment& segment : segments_) {
    auto placement = [&](int node) -> const Mat4& { return Placement(segment, node); };
    for (const auto& c : segment.cameras) cameras_.emplace_back(c.item->depth, c.item);
    for (const auto& c : segment.canvases) {
      // Screen-space canvases are listed without a placement; the others get a matrix from canvas
      // units to the world.
      if (c.item->renderMode == engine::RenderMode::ScreenSpace) {
        screenCanvases_.push_back(c.item);
      } else {
        frame_.worldCanvases.push_back({c.item, placement(c.node) * WorldCanvasToLocal(*c.item)});
      }
    }
    for (const auto& t : segment.texts) frame_.textMeshes.push_back({t.item, placement(t.node)});
  }

  frame_.cameras.clear();
  // Lower depths come first, and cameras of equal depth keep the order of the walk.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& c : cameras_) frame_.cameras.push_back({c.second});

  std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  frame_.screenCanvases = screenCanvases_;
}

}  // namespace cubiklo::desktop
