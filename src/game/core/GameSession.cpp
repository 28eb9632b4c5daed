#include "game/core/GameSession.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameMetaManager.h"
#include "game/core/MoneyManager.h"
#include "game/core/TimeManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/hiring/CVManager.h"
#include "game/office/OfficeGenerator.h"
#include "game/office/OfficeManager.h"
#include "game/save/RunRestorer.h"

namespace cubiklo {
namespace {

// Sessions begun and not yet ended, oldest first. Tests may keep two worlds at once.
std::vector<GameSession*>& LiveSessions() {
  static std::vector<GameSession*> live;
  return live;
}

std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

GameSession::GameSession(engine::World& world) : world_(&world), id_(NextId()) { LiveSessions().push_back(this); }

GameSession::~GameSession() {
  GameMetaManager::OnLoseGame.EndGame(*this);
  GameMetaManager::OnUIButtonClicked.EndGame(*this);
  std::erase(LiveSessions(), this);
}

GameSession* GameSession::Current() { return LiveSessions().empty() ? nullptr : LiveSessions().back(); }

GameSession* GameSession::Of(const engine::World& world) { return world.FindSceneService<GameSession>(); }

void GameSession::Open(GameMetaManager& root) {
  root_ = engine::Ref<GameMetaManager>(&root);
  panels_ = root.panels;
  // A game put back from a save finds its office built at once; the restorer does the rest.
  const SavedRun* saved = SavedRunSlot::Pending(*world_);
  if (root.officeGenerator) {
    office_ = std::make_unique<OfficeManager>(saved != nullptr ? 0 : root.gameStats.OfficeInitialSize,
                                              *root.officeGenerator, root.officeStats);
    if (saved != nullptr) root.officeGenerator->BuildNow(saved->officeSize - (saved->growingNow ? 1 : 0));
  }
  money_ = std::make_unique<MoneyManager>(saved != nullptr ? saved->initialMoney : root.gameStats.InitialMoney);
  roster_ = std::make_unique<EmployeeManager>(root.employeeGenerator.Get(), root.employeeStats);
  clock_ = engine::Ref<TimeManager>(root.gameObject().GetComponent<TimeManager>());
  camera_ = engine::Ref<CameraManager>(root.gameObject().GetComponent<CameraManager>());
  // The name generator draws from a source of its own, seeded from the game's generator.
  candidates_ = std::make_unique<CVManager>(root.cvGenerationStats, world_->random,
                                            static_cast<std::uint64_t>(world_->random.Range(0, INT32_MAX)));
}

GameMetaManager* GameSession::Root() const { return root_.Get(); }
TimeManager* GameSession::Clock() const { return clock_.Get(); }
CameraManager* GameSession::Camera() const { return camera_.Get(); }
engine::TimeControl& GameSession::Time() const { return world_->timeControl; }

}  // namespace cubiklo
