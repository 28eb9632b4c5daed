#pragma once
// Builds the office one growth step at a time. Step s adds the L-shaped band of cells with
// max(x, z) = s - 1: floor tiles, a wall on each outer side (one with a window, or the door
// at step 2), one idle object and the desks of the band. Four routines place one kind each,
// side by side, with a short pause between placements; when every running step has ended
// the walkable surface is rebuilt once, half a second later.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class NavMeshSurface;
}

namespace cubiklo {

class OfficeDesk;
class IdlePoint;
class WindowPoint;

class OfficeGenerator : public engine::Component {
 public:
  // Designer-set.
  float cellSize = 1.0f;
  double objectSpawnDelay = 0.1;
  engine::Template floorPrefab;
  engine::Template deskPrefab;
  engine::Template wallPrefab;
  engine::Template wallWindowPrefab;
  engine::Template bossPrefab;
  engine::Template doorPrefab;
  std::vector<engine::Template> idlePrefabs;

  void InitOffice(int initialSize);
  // Builds an office of `size` at once and its walkable surface with it, for a game put back
  // from a save: no pauses between pieces, no delayed rebuild.
  void BuildNow(int size);
  // The frame in which the last growth step began.
  [[nodiscard]] std::uint64_t LastGrowthFrame() const { return lastGrowthFrame_; }
  void ExpandOffice();

  [[nodiscard]] int CurrentSize() const { return CurrentSize_; }
  [[nodiscard]] engine::Transform* DoorPoint() const { return doorPoint_ ? &doorPoint_->transform : nullptr; }
  [[nodiscard]] const std::vector<OfficeDesk*>& DeskList() const { return deskList; }
  [[nodiscard]] const std::vector<IdlePoint*>& IdleList() const { return idleList; }
  [[nodiscard]] const std::vector<WindowPoint*>& WindowList() const { return windowList; }
  [[nodiscard]] engine::NavMeshSurface* NavMeshSurface() const { return navMeshSurface.Get(); }
  [[nodiscard]] int RunningGenerationCoroutines() const { return runningGenerationCoroutines; }
  // For tests and tools: how many times the walkable surface has been rebuilt.
  [[nodiscard]] int RebuildCount() const { return rebuildCount_; }

 private:
  friend class SaveCapture;
  friend class RunRestorer;
  void generateOfficeStep(int step);
  engine::Routine FloorGenerationCoroutine(int step);
  engine::Routine WallGenerationCoroutine(int step);
  engine::Routine IdlePlacesGenerationCoroutine(int step);
  engine::Routine DeskGenerationCoroutine(int step);
  static void ReturnFreedMemory();
  engine::Routine BakeNavMeshDelayedCoroutine();
  void OnGenerationCoroutineEnded();
  const engine::Template& getNextIdleObject();

  // Clones a template as a child at cell-relative (x, y, z) and returns it.
  engine::SceneObject& Place(const engine::Template& prefab, float x, float y, float z);
  void SetAbsoluteYaw(engine::SceneObject& placed, float degrees);

  int CurrentSize_ = 0;
  int idleObjectCount = -1;
  int runningGenerationCoroutines = 0;
  int rebuildCount_ = 0;
  std::uint64_t lastGrowthFrame_ = 0;
  bool buildingNow_ = false;
  engine::Ref<engine::SceneObject> doorPoint_;
  engine::Ref<engine::NavMeshSurface> navMeshSurface;
  // Fixtures are placed under this object and live as long as it does.
  std::vector<OfficeDesk*> deskList;
  std::vector<IdlePoint*> idleList;
  std::vector<WindowPoint*> windowList;
};

}  // namespace cubiklo
