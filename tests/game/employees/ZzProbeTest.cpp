/*
 * Prints, for three office sizes, the number of desks, idle points and windows, and then how a
 * newly hired employee moves from its starting place towards its seat. It holds no expectations,
 * so its result is the printed text.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/navigation/NavMeshAgent.h"
#include "engine/animation/Animator.h"
#include "game/employees/EmployeeFixture.h"
#include "game/office/OfficeDesk.h"
#include "game/employees/NavMeshController.h"
namespace cubiklo::testing {
class Probe : public EmployeeFixture {};
TEST_F(Probe, Print) {
  for (int size : {2, 3, 5}) {
    StartQuiet({"GameStats.OfficeInitialSize=" + std::to_string(size)});
    auto& o = GameMetaManager::Office();
    std::printf("size %d desks %zu idle %zu windows %zu door %p\n", size, o.DeskList().size(), o.IdleList().size(), o.WindowList().size(), (void*)o.DoorPoint());
    EmployeeController* e = Hire();
    if (!e) continue;
    auto* agent = e->gameObject().GetComponent<engine::NavMeshAgent>();
    auto seat = e->PersonalOfficeDesk()->Transform().position();
    // Printing comes before advancing, so the first row shows the employee right after hiring and
    // the twelfth shows it 5.5 seconds later.
    for (int i = 0; i < 12; ++i) {
      auto p = e->transform().position();
      std::printf(" t=%.1f pos %.2f %.2f seat %.2f %.2f onMesh %d stopped %d rem %.2f anim %s\n", world->time.time, p.x, p.z, seat.x, seat.z, agent->onNavMesh(), agent->isStopped(), agent->remainingDistance(), e->gameObject().GetComponent<engine::Animator>()->stateName().c_str());
      AdvanceSeconds(0.5);
    }
  }
}
}
