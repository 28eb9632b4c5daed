/*
 * Builds the pieces an office is assembled from: each function returns a callable that dresses a
 * root object with a name, a model, navigation rectangles and, where people stand, marker
 * children. Nothing is created until a template is run. Rectangles and markers share local cell
 * units with the outer wall on the -x side, so a marker at yaw 90 looks into the room and one at
 * -90 looks out. The two depend on each other: when an obstacle or a marker moves, check that the
 * marker still stands clear of the rectangle.
 */
#include "game/scenes/OfficeTemplates.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/camera/AnimationSpeed.h"
#include "game/office/DoorAnimation.h"
#include "game/office/DoorPoint.h"
#include "game/office/IdlePoint.h"
#include "game/office/OfficeDesk.h"
#include "game/office/SetAnimationDesk.h"
#include "game/office/WindowAnimation.h"
#include "game/office/WindowPoint.h"

namespace cubiklo::templates {
namespace {

using engine::NavArea;
using engine::NavMeshSource;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

void Model(SceneObject& o, const char* model) { o.AddComponent<engine::MeshRenderer>().model = model; }

// Both values are on the ground plane, x then z, and size is the full extent: center {-0.46, 0}
// with size {0.08, 1} covers x -0.50 to -0.42 and z -0.5 to 0.5.
void Obstacle(SceneObject& o, Vec2 center, Vec2 size) {
  o.AddComponent<NavMeshSource>(NavArea::Obstacle, center, size);
}

// A marker child at a local position, facing `yaw` degrees (0 looks along +z).
SceneObject& Marker(SceneObject& parent, const char* name, Vec3 position, float yaw) {
  SceneObject& m = parent.CreateChild(name);
  m.transform.SetLocalPosition(position);
  m.transform.SetLocalRotation(engine::Quat::Euler(0.0f, yaw, 0.0f));
  return m;
}

// The outer wall runs along the cell's edge at local x = -0.5.
void WallFootprint(SceneObject& o) { Obstacle(o, {-0.46f, 0.0f}, {0.08f, 1.0f}); }

// The template copies the list of spots, which is a temporary at the calls in IdleFurniture, but
// it copies only the pointer for model. Pass a string literal or something else that outlives the
// template.
engine::Template Furniture(const char* model, Vec2 center, Vec2 size, const std::vector<Vec3>& spots) {
  return [=](SceneObject& root) {
    root.name = model;
    Model(root, model);
    Obstacle(root, center, size);
    // Counts spots for naming: the first becomes "idle" and later ones "idle2", so a third would
    // share the second's name.
    int n = 0;
    // Idle spots face into the room, away from the wall.
    for (const Vec3& spot : spots) Marker(root, n++ == 0 ? "idle" : "idle2", spot, 90.0f).AddComponent<IdlePoint>();
  };
}

}  // namespace

engine::Template FloorTile() {
  return [](SceneObject& root) {
    root.name = "floor";
    Model(root, "floor");
    root.AddComponent<NavMeshSource>(NavArea::Walkable, Vec2{0, 0}, Vec2{1, 1});
    root.AddComponent<engine::NavMeshSurface>();
  };
}

engine::Template Desk() {
  return [](SceneObject& root) {
    root.name = "desk";
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.model = "desk";
    // The desk's own renderer leaves the sign out, and a child draws just that part of the same
    // model. Switching the child on or off therefore shows or hides the sign without touching the
    // desk.
    renderer.hiddenParts = {"holidayCartel"};
    // Covers x -0.35 to 0.35 and z -0.1 to 0.3. The seat at z -0.25 is 0.15 clear of it, and yaw 0
    // faces the desk.
    Obstacle(root, {0.0f, 0.1f}, {0.7f, 0.4f});
    SceneObject& seat = Marker(root, "seat", kSeat, 0.0f);
    SceneObject& sign = root.CreateChild("holidayCartel");
    auto& signRenderer = sign.AddComponent<engine::MeshRenderer>();
    signRenderer.model = "desk";
    signRenderer.part = "holidayCartel";
    sign.SetActive(false);
    root.AddComponent<SetAnimationDesk>().holidayCartel = sign;
    root.AddComponent<OfficeDesk>().fixedTransform = seat;
  };
}

engine::Template Wall() {
  return [](SceneObject& root) {
    root.name = "wall";
    Model(root, "wall");
    WallFootprint(root);
  };
}

engine::Template WindowWall() {
  return [](SceneObject& root) {
    root.name = "window_wall";
    Model(root, "window_wall");
    WallFootprint(root);
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState({"Close", 0.4f, false, {}});
    animator.AddState({"Open", 0.4f, false, {}});
    root.AddComponent<WindowAnimation>();
    // The employee stands in front of the window, facing it.
    Marker(root, "WindowPoint", kWindowPoint, -90.0f).AddComponent<WindowPoint>();
  };
}

engine::Template Door() {
  return [](SceneObject& root) {
    root.name = "door";
    Model(root, "door");
    // The frame on both sides of a doorway 0.6 wide, and a path out to the street.
    Obstacle(root, {-0.46f, -0.4f}, {0.08f, 0.2f});
    Obstacle(root, {-0.46f, 0.4f}, {0.08f, 0.2f});
    // Covers x -1.5 to -0.4 and z -0.3 to 0.3, the gap between the frame pieces. It reaches 0.1
    // into the cell to meet the floor there, and outside it carries the "out" marker at x -1.2.
    root.AddComponent<NavMeshSource>(NavArea::Walkable, Vec2{-0.95f, 0.0f}, Vec2{1.1f, 0.6f});
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState({"Idle", 1.0f, false, {}});
    animator.AddState({"Door", 1.2f, false, {}});
    root.AddComponent<DoorAnimation>();
    Marker(root, "DoorPoint", kDoorPoint, 90.0f).AddComponent<DoorPoint>();
    Marker(root, "out", kExit, -90.0f);
  };
}

engine::Template BossCorner() {
  return [](SceneObject& root) {
    root.name = "boss";
    Model(root, "boss_corner");
    Obstacle(root, {0.0f, 0.0f}, {0.9f, 0.9f});
    // The boss gets restless the further the money is from the next expansion.
    root.AddComponent<engine::Animator>().AddState({"Idle", 3.0f, true, {}});
    root.AddComponent<AnimationSpeed>();
  };
}

// Spots keep 0.2 from the front of their piece: the sofa ends at x -0.3 + 0.15 = -0.15 and its
// spots are at 0.05. Keep that distance when resizing a piece.
std::vector<engine::Template> IdleFurniture() {
  return {
      Furniture("sofa", {-0.3f, 0.0f}, {0.3f, 0.8f}, {{0.05f, 0.0f, -0.2f}, {0.05f, 0.0f, 0.2f}}),
      Furniture("water_cooler", {-0.35f, 0.0f}, {0.2f, 0.2f}, {{-0.05f, 0.0f, 0.0f}}),
      Furniture("plant_shelf", {-0.375f, 0.0f}, {0.15f, 0.7f}, {{-0.1f, 0.0f, -0.2f}, {-0.1f, 0.0f, 0.2f}}),
  };
}

}  // namespace cubiklo::templates
