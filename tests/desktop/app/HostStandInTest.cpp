#include <gtest/gtest.h>

#include <cmath>

#include "desktop/app/HostStandIn.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/bridges/VexaSDK.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

// Counts the host's "watched" messages to an object of the test's own (the game scene has a
// bridge named "VexaSDK" already).
class CallbackCounter : public engine::Component {
 public:
  int calls = 0;

 protected:
  void Awake() override {
    OnMessage("SDKCallBack", [this](std::string_view) { ++calls; });
  }
};

class HostStandInTest : public testsupport::GameFixture {
 protected:
  void SetUp() override {
    previousSink_ = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    StartGame();
    engine::SceneObject& bridge = world->activeScene()->CreateObject("AdWatcher");
    counter = &bridge.AddComponent<CallbackCounter>();
    world->DontDestroyOnLoad(bridge);
    host = std::make_unique<HostStandIn>(*world);
  }
  void TearDown() override { engine::SetLogSink(previousSink_); }

  // Real seconds at the fixed step, with the game stood still as a rewarded video does it.
  void AdvanceRealSeconds(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / testsupport::kFrame));
    AdvanceFrames(frames);
  }
  [[nodiscard]] engine::SceneObject* Overlay() const { return world->FindObject("AdPlaceholder"); }

  std::vector<std::string> log;
  CallbackCounter* counter = nullptr;
  std::unique_ptr<HostStandIn> host;

 private:
  engine::LogSink previousSink_;
};

TEST_F(HostStandInTest, RewardedVideoShowsALabelledPlaceholderThenReportsItWatched) {
  world->time.timeScale = 0.0f;
  host->CallStatic("com.cubiklo.player.UnityPlayerActivity", "showVideo", {"AdWatcher", "SDKCallBack", "A"});
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(log.front(),
            "host: com.cubiklo.player.UnityPlayerActivity.showVideo(\"AdWatcher\", \"SDKCallBack\", \"A\")");
  const auto* canvas = Overlay()->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpace);
  EXPECT_EQ(canvas->sortingOrder, AdPlaceholder::kSortingOrder);
  EXPECT_EQ(Overlay()->Find("card/title")->GetComponent<engine::Text>()->text,
            "Advertisement placeholder — rewarded video");

  AdvanceRealSeconds(AdPlaceholder::kRewardedSeconds - 0.2);
  EXPECT_EQ(counter->calls, 0);
  EXPECT_EQ(Overlay()->Find("card/countdown")->GetComponent<engine::Text>()->text, "reward in 1 s");
  AdvanceRealSeconds(0.4);
  EXPECT_EQ(counter->calls, 1);
  EXPECT_EQ(Overlay(), nullptr);
  // Once per watched video.
  AdvanceRealSeconds(5.0);
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(HostStandInTest, PlaceholderSurvivesASceneLoad) {
  host->CallStatic("Host", "showVideo", {"AdWatcher", "SDKCallBack", "B"});
  LoadMainMenu();
  ASSERT_NE(Overlay(), nullptr);
  AdvanceRealSeconds(AdPlaceholder::kRewardedSeconds + 0.2);
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(HostStandInTest, InterstitialIsShorterAndReportsNothing) {
  host->CallStatic("Host", "showInsert", {"M"});
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->Find("card/title")->GetComponent<engine::Text>()->text,
            "Advertisement placeholder — interstitial");
  AdvanceRealSeconds(AdPlaceholder::kInterstitialSeconds + 0.1);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(counter->calls, 0);
}

TEST_F(HostStandInTest, ANewerVideoTakesThePlaceOfTheOneShowing) {
  host->CallStatic("Host", "showVideo", {"AdWatcher", "SDKCallBack", "A"});
  AdvanceRealSeconds(2.0);
  host->CallStatic("Host", "showVideo", {"AdWatcher", "SDKCallBack", "C"});
  AdvanceFrames(1);
  ASSERT_NE(host->showing(), nullptr);
  EXPECT_EQ(host->showing()->request().group, "C");
  AdvanceRealSeconds(2.0);
  EXPECT_EQ(counter->calls, 0);  // the first one never finished
  AdvanceRealSeconds(1.2);
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(HostStandInTest, GameBridgeGetsItsRewardThroughThePlaceholder) {
  world->Service<engine::Platform>().SetHost(std::make_unique<HostStandIn>(*world));
  VexaSDK* bridge = VexaSDK::Instance();
  ASSERT_NE(bridge, nullptr);
  int rewards = 0;
  bridge->callBack = [&rewards] { ++rewards; };
  world->time.timeScale = 0.0f;
  bridge->showVideo("B");
  ASSERT_NE(Overlay(), nullptr);
  AdvanceRealSeconds(AdPlaceholder::kRewardedSeconds - 0.2);
  EXPECT_EQ(rewards, 0);
  AdvanceRealSeconds(0.4);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(HostStandInTest, OtherCallsAreOnlyLogged) {
  struct Case {
    const char* method;
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {
      {"showBanner", {"A"}, "host: Host.showBanner(\"A\")"},
      {"uploadData", {"lose", "12", "day"}, "host: Host.uploadData(\"lose\", \"12\", \"day\")"},
      {"showRateUs", {}, "host: Host.showRateUs()"},
      {"showAgreement", {}, "host: Host.showAgreement()"},
  };
  for (const Case& c : cases) {
    log.clear();
    host->CallStatic("Host", c.method, c.args);
    EXPECT_EQ(log, (std::vector<std::string>{c.line}));
    EXPECT_EQ(Overlay(), nullptr) << c.method;
  }
}

TEST_F(HostStandInTest, MalformedVideoCallShowsNothing) {
  host->CallStatic("Host", "showVideo", {"A"});
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(log.back(), "host: showVideo takes (callback object, callback message, group); ignored");
}

}  // namespace
}  // namespace cubiklo::desktop
