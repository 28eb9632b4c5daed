/*
 * Checks that NullifyRotation keeps a panel turned to the main camera whatever moves, and leaves
 * it alone while switched off. PanelScene builds a camera and an employee with the panel as its
 * child. Each check changes a transform, runs one Tick so the component can react, and then
 * compares the panel's face with the direction to the camera.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/World.h"
#include "game/camera/NullifyRotation.h"

namespace cubiklo {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// A camera and an employee carrying a world-space panel above its head.
struct PanelScene {
  engine::World world;
  SceneObject* camera = nullptr;
  SceneObject* employee = nullptr;
  SceneObject* panel = nullptr;

  PanelScene() {
    camera = &world.Instantiate([](SceneObject& root) { root.tag = "MainCamera"; }, nullptr, "Main Camera");
    camera->transform.SetLocalPosition({-10, 12, -10});
    employee = &world.Instantiate(
        [](SceneObject& root) {
          SceneObject& ui = root.CreateChild("ui");
          // As a child the panel inherits the employee's position and turn, so both kinds of
          // movement disturb it.
          ui.transform.SetLocalPosition({0, 1.05f, 0});
          ui.AddComponent<NullifyRotation>();
        },
        nullptr, "employee");
    panel = employee->Find("ui");
    // One frame up front, so the panel already faces the camera when a test begins.
    world.Tick(1.0f / 60.0f);
  }

  // The readable face (-forward) points straight at the camera.
  void ExpectFacingCamera(const char* what) const {
    const Vec3 toCamera = (camera->transform.position() - panel->transform.position()).Normalized();
    const Vec3 face = -panel->transform.forward();
    // Both vectors have length 1, so their dot product is the cosine of the angle between them: 1
    // means dead on, 0 side on, -1 turned away.
    EXPECT_NEAR(Vec3::Dot(face, toCamera), 1.0f, 1e-4f) << what;
  }
};

struct MoveCase {
  const char* what;
  std::function<void(PanelScene&)> move;
};

TEST(NullifyRotationTest, PanelFacesTheCameraAfterEveryMove) {
  const MoveCase cases[] = {
      {"nothing moved", [](PanelScene&) {}},
      {"the employee turned", [](PanelScene& s) { s.employee->transform.SetLocalRotation(Quat::Euler(0, 120, 0)); }},
      {"the employee walked",
       [](PanelScene& s) {
         s.employee->transform.SetLocalPosition({6, 0, -3});
       }},
      {"the camera glided",
       [](PanelScene& s) {
         s.camera->transform.SetLocalPosition({4, 12, -14});
       }},
      {"something else turned the panel",
       [](PanelScene& s) { s.panel->transform.SetLocalRotation(Quat::Euler(30, 0, 0)); }},
  };
  // One scene serves all the cases, so the moves add up: the camera glides while the employee is
  // already turned and has walked.
  PanelScene scene;
  scene.ExpectFacingCamera("first frame");
  for (const MoveCase& c : cases) {
    c.move(scene);
    scene.world.Tick(1.0f / 60.0f);
    scene.ExpectFacingCamera(c.what);
  }
}

TEST(NullifyRotationTest, ASwitchedOffPanelKeepsItsRotationUntilSwitchedOnAgain) {
  PanelScene scene;
  NullifyRotation* facing = scene.panel->GetComponent<NullifyRotation>();
  ASSERT_NE(facing, nullptr);
  const Quat before = scene.panel->transform.rotation();
  facing->SetEnabled(false);
  // Both ends move, so an active component would have to turn the panel. The employee only shifts
  // and does not turn, so the panel's world rotation has no other reason to change.
  scene.camera->transform.SetLocalPosition({8, 12, 3});
  scene.employee->transform.SetLocalPosition({-2, 0, 4});
  scene.world.Tick(1.0f / 60.0f);
  const Quat after = scene.panel->transform.rotation();
  // Compared exactly, without a tolerance, since nothing should have written the rotation at all.
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.z, before.z);
  EXPECT_EQ(after.w, before.w);
  facing->SetEnabled(true);
  scene.world.Tick(1.0f / 60.0f);
  scene.ExpectFacingCamera("switched on again");
}

}  // namespace
}  // namespace cubiklo
