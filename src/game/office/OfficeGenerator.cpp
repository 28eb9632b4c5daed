/*
 * Grows a square office one step at a time. Step s adds the cells whose larger index is s - 1, and
 * four routines fill them with floor, walls, idle places and desks. The routines share
 * runningGenerationCoroutines, and the last one to end starts a delayed rebuild of the walkable
 * surface. ExpandOffice spreads the work over time, while BuildNow runs the same routines to their
 * end at once and rebuilds directly.
 */
#include "game/office/OfficeGenerator.h"

#include <array>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/SceneObject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/office/DoorPoint.h"
#include "game/office/IdlePoint.h"
#include "game/office/NavigationBaker.h"
#include "game/office/OfficeDesk.h"
#include "game/office/WindowPoint.h"

namespace cubiklo {

using engine::Wait::NextFrame;
using engine::Wait::Seconds;

constexpr double kRebuildDelaySeconds = 0.5;

// Does not wait between steps, so their routines can overlap; they all count on the same counter.
void OfficeGenerator::InitOffice(int initialSize) {
  for (int i = 0; i < initialSize; ++i) ExpandOffice();
}

// Builds from the present size up to `size`: from 1 to 3 it runs steps 2 and 3. A size already
// reached adds nothing, though the surface is still rebuilt if there is one.
void OfficeGenerator::BuildNow(int size) {
  // Keeps OnGenerationCoroutineEnded from starting a delayed rebuild after each step; one direct
  // rebuild follows at the end.
  buildingNow_ = true;
  for (int step = CurrentSize_ + 1; step <= size; ++step) {
    CurrentSize_ = step;
    runningGenerationCoroutines += 4;
    // The routines of a growth step, run through without waiting.
    std::array<engine::Routine, 4> routines = {FloorGenerationCoroutine(step), WallGenerationCoroutine(step),
                                               IdlePlacesGenerationCoroutine(step), DeskGenerationCoroutine(step)};
    for (engine::Routine& routine : routines) {
      // Release hands the coroutine to this loop, which must destroy it. Resuming until done skips
      // the waits, so the floor is complete before the walls begin.
      const engine::Routine::Handle handle = routine.Release();
      while (!handle.done()) handle.resume();
      handle.destroy();
    }
  }
  buildingNow_ = false;
  if (navMeshSurface) {
    ++rebuildCount_;
    NavigationBaker::BakeNavMesh(navMeshSurface.Get());
  }
}

void OfficeGenerator::ExpandOffice() {
  lastGrowthFrame_ = world().time.frameCount;
  // The size rises before the pieces are placed, so CurrentSize_ can be ahead of what already
  // stands.
  ++CurrentSize_;
  generateOfficeStep(CurrentSize_);
}

void OfficeGenerator::generateOfficeStep(int step) {
  // All four are counted before the first one starts. Otherwise a routine that ends early, as in
  // step 1, could bring the counter to zero while others have yet to start.
  runningGenerationCoroutines += 4;
  StartRoutine(FloorGenerationCoroutine(step));
  StartRoutine(WallGenerationCoroutine(step));
  StartRoutine(IdlePlacesGenerationCoroutine(step));
  StartRoutine(DeskGenerationCoroutine(step));
}

// x and z are cell indices and are scaled by cellSize, while y is used as given. The position is
// local to the generator's object.
engine::SceneObject& OfficeGenerator::Place(const engine::Template& prefab, float x, float y, float z) {
  engine::SceneObject& placed = world().Instantiate(prefab, &gameObject());
  placed.transform.SetLocalPosition({cellSize * x, y, cellSize * z});
  return placed;
}

void OfficeGenerator::SetAbsoluteYaw(engine::SceneObject& placed, float degrees) {
  placed.transform.SetRotation(engine::Quat::Euler(0.0f, degrees, 0.0f));
}

// Step 3 has far = 2 and places (0,2), (2,0), (1,2), (2,1) and (2,2), five tiles or 2s - 1. Step 1
// places the boss in cell (0,0) instead of a tile.
engine::Routine OfficeGenerator::FloorGenerationCoroutine(int step) {
  const int s = step;
  const auto far = static_cast<float>(s - 1);
  for (int i = 0; i < s; ++i) {
    const auto fi = static_cast<float>(i);
    if (s != 1) {
      engine::SceneObject& tile = Place(floorPrefab, fi, 0.0f, far);
      // The builder of the tile in cell (1, 1) is the one kept; it covers the whole office.
      if (s == 2) {
        if (auto* surface = tile.GetComponentInChildren<engine::NavMeshSurface>(true)) navMeshSurface = surface;
      }
      co_await Seconds(objectSpawnDelay);
    } else {
      engine::SceneObject& boss = Place(bossPrefab, fi, 0.1f, far);
      boss.transform.SetLocalRotation(engine::Quat::Euler(0.0f, 90.0f, 0.0f));
    }
    // Leaves out the last index, because the row above has already filled the corner (far, far).
    if (i < s - 1) {
      engine::SceneObject& tile = Place(floorPrefab, far, 0.0f, fi);
      if (s == 2) {
        // Step 2 places (0,1), (1,0) and then (1,1), each overwriting the surface found before, so
        // the corner tile's one remains.
        if (auto* surface = tile.GetComponentInChildren<engine::NavMeshSurface>(true)) navMeshSurface = surface;
      }
      co_await Seconds(objectSpawnDelay);
    }
  }
  OnGenerationCoroutineEnded();
  co_await NextFrame();
}

// Closes both ends of the new band, at (0, far) and (far, 0). Even steps put the window at the
// first and a plain wall at the second, odd steps the reverse. In step 2 the door takes the
// window's place, so windowList gets its first entry from step 3.
engine::Routine OfficeGenerator::WallGenerationCoroutine(int step) {
  const int s = step;
  if (s < 2) {
    // Each way out of a routine must report its end exactly once, or the counter never returns to
    // zero and the surface is not rebuilt.
    OnGenerationCoroutineEnded();
    co_await NextFrame();
    co_return;
  }
  const auto far = static_cast<float>(s - 1);
  const bool even = s % 2 == 0;

  if (s == 2) {
    engine::SceneObject& door = Place(doorPrefab, 0.0f, 0.0f, far);
    SetAbsoluteYaw(door, 0.0f);
    if (auto* anchor = door.GetComponentInChildren<cubiklo::DoorPoint>(true)) doorPoint_ = anchor->gameObject();
  } else {
    engine::SceneObject& wall = Place(even ? wallWindowPrefab : wallPrefab, 0.0f, 0.0f, far);
    SetAbsoluteYaw(wall, 0.0f);
    if (even) {
      if (auto* window = wall.GetComponentInChildren<WindowPoint>(true)) windowList.push_back(window);
    }
  }
  co_await Seconds(objectSpawnDelay);

  engine::SceneObject& side = Place(even ? wallPrefab : wallWindowPrefab, far, 0.0f, 0.0f);
  SetAbsoluteYaw(side, -90.0f);
  if (!even) {
    if (auto* window = side.GetComponentInChildren<WindowPoint>(true)) windowList.push_back(window);
  }
  OnGenerationCoroutineEnded();
  co_await NextFrame();
}

engine::Routine OfficeGenerator::IdlePlacesGenerationCoroutine(int step) {
  const int s = step;
  // The check for an empty list also protects getNextIdleObject, which divides by the number of
  // prefabs.
  if (s < 2 || idlePrefabs.empty()) {
    OnGenerationCoroutineEnded();
    co_await NextFrame();
    co_return;
  }
  const auto far = static_cast<float>(s - 1);
  engine::SceneObject* placed = nullptr;
  // The idle piece goes to the end that has the plain wall in WallGenerationCoroutine: (far, 0) on
  // even steps, (0, far) on odd ones. The wait on even steps matches the pause before that side
  // wall.
  if (s % 2 == 0) {
    co_await Seconds(objectSpawnDelay);
    placed = &Place(getNextIdleObject(), far, 0.0f, 0.0f);
    SetAbsoluteYaw(*placed, -90.0f);
  } else {
    placed = &Place(getNextIdleObject(), 0.0f, 0.0f, far);
    SetAbsoluteYaw(*placed, 0.0f);
  }
  // One prefab may hold several spots, and all of them join the list.
  std::vector<IdlePoint*> spots;
  placed->GetComponentsInChildren(spots, true);
  idleList.insert(idleList.end(), spots.begin(), spots.end());
  OnGenerationCoroutineEnded();
  co_await NextFrame();
}

engine::Routine OfficeGenerator::DeskGenerationCoroutine(int step) {
  const int s = step;
  if (s < 2) {
    OnGenerationCoroutineEnded();
    co_await NextFrame();
    co_return;
  }
  // The two outer cells of the band get no desk; these pauses keep desks in step with the floor.
  co_await Seconds(objectSpawnDelay);
  co_await Seconds(objectSpawnDelay);
  const auto far = static_cast<float>(s - 1);
  // Step 3 places desks at (1,2), (2,1) and (2,2), which is 2s - 3. The floor also waits twice
  // before tile (1,2), so tile and desk share their timing.
  for (int i = 1; i <= s - 1; ++i) {
    const auto fi = static_cast<float>(i);
    engine::SceneObject& rowDesk = Place(deskPrefab, fi, 0.0f, far);
    // The component is looked for on the desk's own object; a desk without it is placed but not
    // listed.
    if (auto* desk = rowDesk.GetComponent<OfficeDesk>()) deskList.push_back(desk);
    co_await Seconds(objectSpawnDelay);
    if (i < s - 1) {
      engine::SceneObject& columnDesk = Place(deskPrefab, far, 0.0f, fi);
      if (auto* desk = columnDesk.GetComponent<OfficeDesk>()) deskList.push_back(desk);
      co_await Seconds(objectSpawnDelay);
    }
  }
  OnGenerationCoroutineEnded();
  co_await NextFrame();
}

void OfficeGenerator::OnGenerationCoroutineEnded() {
  --runningGenerationCoroutines;
  // Step 1 ends without a surface, so nothing is rebuilt. When steps overlap, the rebuild waits
  // until the routines of all of them have ended.
  if (runningGenerationCoroutines == 0 && navMeshSurface && !buildingNow_) StartRoutine(BakeNavMeshDelayedCoroutine());
}

// The counter is not checked again after the delay: a step started meanwhile does not stop this
// rebuild, and its own end brings another.
engine::Routine OfficeGenerator::BakeNavMeshDelayedCoroutine() {
  co_await Seconds(kRebuildDelaySeconds);
  ++rebuildCount_;
  NavigationBaker::BakeNavMesh(navMeshSurface.Get());
  ReturnFreedMemory();
}

// A growth step allocates and frees a lot on the way (clones, the rebuilt tiles, whatever
// the host draws the new pieces with). The C library keeps freed memory for later, so an
// office grown ring by ring would hold far more than the same office built at once; the
// step is done here, so the memory goes back to the system now.
void OfficeGenerator::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // The argument is the free space to keep at the top of the heap; zero keeps as little as
  // possible.
  malloc_trim(0);
#endif
}

// Moves on before reading: with three prefabs and a count of 0, the next calls return 1, 2 and 0.
// The list must not be empty.
const engine::Template& OfficeGenerator::getNextIdleObject() {
  idleObjectCount = (idleObjectCount + 1) % static_cast<int>(idlePrefabs.size());
  return idlePrefabs[static_cast<std::size_t>(idleObjectCount)];
}

}  // namespace cubiklo
