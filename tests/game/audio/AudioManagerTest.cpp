/*
 * Plays a running game and records which sounds start, through OnSoundStarted of the one
 * AudioManager in the world. The tests raise GameMetaManager events or move the clock, then
 * compare the recorded AudioType list. Listen subscribes to the manager found at that moment, so
 * it has to come after StartGame; the first test builds its world by hand because it wants the
 * sounds of the very first frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundCatalogue.h"
#include "game/core/GameMetaManager.h"
#include "game/employees/EmployeeManager.h"
#include "game/scenes/Scenes.h"
#include "support/GameFixture.h"

namespace cubiklo {
namespace {

class AudioManagerTest : public testsupport::GameFixture {
 protected:
  AudioManager& Sound() { return *world->FindObjectOfType<AudioManager>(); }
  void Listen() {
    started.clear();
    subscription = Sound().OnSoundStarted.Subscribe([this](AudioType t) { started.push_back(t); });
  }
  std::vector<AudioType> started;
  engine::Subscription subscription;
};

TEST_F(AudioManagerTest, LoopsStartOnTheFirstFrameAndLevelUpWhenAGameBegins) {
  std::vector<AudioType> early;
  world = std::make_unique<engine::World>();
  RegisterScenes(*world, std::make_shared<const Tuning>(testsupport::TuningWith()));
  world->LoadSceneNow(kGameSceneIndex);
  // Subscribed between loading the scene and the first Tick; any later and the opening loops would
  // be missed.
  auto s = world->FindObjectOfType<AudioManager>()->OnSoundStarted.Subscribe([&](AudioType t) { early.push_back(t); });
  world->Tick(testsupport::kFrame);
  EXPECT_EQ(early, (std::vector<AudioType>{AudioType::Main, AudioType::Loop, AudioType::Typing}));
  // The game root subscribed the sound component while it was being created: level up sounds.
  const auto& levelUp = world->FindObjectOfType<AudioManager>()->_audios[static_cast<int>(AudioType::LevelUp)];
  EXPECT_TRUE(levelUp.audioClips.front()->isPlaying());
}

TEST_F(AudioManagerTest, ASoundThatIsStillPlayingIsNotRestarted) {
  StartGame();
  Listen();
  GameMetaManager::OnUIButtonClicked.Raise();
  GameMetaManager::OnUIButtonClicked.Raise();
  EXPECT_EQ(started, std::vector<AudioType>{AudioType::UI}) << "the second click came while the first still played";
  // The extra 0.05 s puts the clock just past the end of the clip, so the source is free again.
  AdvanceSeconds(ClipSeconds(AudioType::UI) + 0.05);
  GameMetaManager::OnUIButtonClicked.Raise();
  EXPECT_EQ(started.size(), 2u);
  // Each kind has its own source: kinds never cut each other off.
  GameMetaManager::Employee().OnEmployeeCreated.Raise();
  GameMetaManager::Employee().OnPlane.Raise();
  EXPECT_EQ(started, (std::vector<AudioType>{AudioType::UI, AudioType::UI, AudioType::Door, AudioType::Plane}));
}

TEST_F(AudioManagerTest, TheFirstSoundComponentLivesOnAcrossGamesWithoutDoublingHandlers) {
  StartGame();
  engine::Ref<AudioManager> first(&Sound());
  for (int game = 0; game < 3; ++game) {
    world->LoadScene(kGameSceneName);
    // Two frames, so that the requested load happens and a surplus sound component has time to go.
    AdvanceFrames(2);
  }
  ASSERT_TRUE(first);
  std::vector<AudioManager*> all;
  world->ForEachRoot([&](engine::SceneObject& root) { root.GetComponentsInChildren(all); });
  EXPECT_EQ(all.size(), 1u);
  Listen();
  AdvanceSeconds(3.0);  // let every earlier sound end
  // Cleared after the wait, because those three seconds may start sounds of their own.
  started.clear();
  GameMetaManager::OnLoseGame.Raise();
  EXPECT_EQ(std::count(started.begin(), started.end(), AudioType::Gameover), 1);
}

TEST_F(AudioManagerTest, ASecondSoundComponentTearsItselfDown) {
  StartGame();
  engine::Ref<AudioManager> first(&Sound());
  // Refs, not plain pointers: a Ref turns false when its component is destroyed, which is what the
  // test reads.
  engine::Ref<AudioManager> second(&AddAudioManager(*world->activeScene()));
  AdvanceFrames(2);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace cubiklo
