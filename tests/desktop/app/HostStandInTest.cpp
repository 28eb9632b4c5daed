/*
 * Exercises HostStandIn, which receives the game's host calls as a class name, a method name and
 * string arguments. The calls are logged, and a well-formed showVideo also puts up an overlay
 * that, after UnlockMoment::kSeconds, sends a message back to the object named in the call. The
 * fixture starts the game, captures the log and plants an object that counts those messages. The
 * tests then step frames to just before and just after the end of the moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/app/HostStandIn.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/bridges/VexaSDK.h"
#include "game/localization/languages.h"
#include "support/GameFixture.h"

namespace cubiklo::desktop {
namespace {

// Counts the host's "watched" messages to an object of the test's own (the game scene has a
// bridge named "VexaSDK" already).
class CallbackCounter : public engine::Component {
 public:
  int calls = 0;

 protected:
  // Registers for the message name that the tests pass as the second showVideo argument; the
  // payload is ignored, as only the number of deliveries matters.
  void Awake() override {
    OnMessage("SDKCallBack", [this](std::string_view) { ++calls; });
  }
};

class HostStandInTest : public testsupport::GameFixture {
 protected:
  void SetUp() override {
    // Installed before the game starts, so startup lines would land in the log too. Tests that
    // compare the log from its front, or as a whole, rely on startup logging nothing.
    previousSink_ = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    StartGame();
    // The object's name is the address that the tests give to showVideo, so the two must stay the
    // same.
    engine::SceneObject& bridge = world->activeScene()->CreateObject("AdWatcher");
    counter = &bridge.AddComponent<CallbackCounter>();
    // Without this, loading another scene would destroy the object, leaving the counter pointer
    // dangling and the callback with no receiver.
    world->DontDestroyOnLoad(bridge);
    host = std::make_unique<HostStandIn>(*world);
  }
  // The installed sink captures this fixture, so it has to be taken out before the fixture is
  // destroyed.
  void TearDown() override { engine::SetLogSink(previousSink_); }

  // Real seconds at the fixed step, with the game stood still as a rewarded video does it.
  void AdvanceRealSeconds(double seconds) {
    // Rounded to the nearest whole frame, because the division can land a hair below an integer
    // and truncation would then lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / testsupport::kFrame));
    AdvanceFrames(frames);
  }
  // Looks the overlay up by name each time, so it gives null once the moment has ended and no
  // stale pointer is kept.
  [[nodiscard]] engine::SceneObject* Overlay() const { return world->FindObject(UnlockMoment::kObjectName); }

  std::vector<std::string> log;
  CallbackCounter* counter = nullptr;
  // Works on the world inherited from the base fixture. Members of a derived class are destroyed
  // before its base, so the host goes first.
  std::unique_ptr<HostStandIn> host;

 private:
  engine::LogSink previousSink_;
};

TEST_F(HostStandInTest, RewardedVideoIsAnUnlockMomentThenReportsItWatched) {
  // Game time is stopped here, so the moment can only finish below if it counts real time.
  world->timeControl.Hold("test");
  host->CallStatic("com.cubiklo.player.UnityPlayerActivity", "showVideo", {"AdWatcher", "SDKCallBack", "A"});
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(log.front(),
            "host: com.cubiklo.player.UnityPlayerActivity.showVideo(\"AdWatcher\", \"SDKCallBack\", \"A\")");
  const auto* canvas = Overlay()->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpace);
  EXPECT_EQ(canvas->sortingOrder, UnlockMoment::kSortingOrder);

  // Stops 0.2 s short of the end; the next 0.4 s carries it 0.2 s past. The margins keep the
  // result from hanging on a single frame.
  AdvanceRealSeconds(UnlockMoment::kSeconds - 0.2);
  EXPECT_EQ(counter->calls, 0);
  AdvanceRealSeconds(0.4);
  EXPECT_EQ(counter->calls, 1);
  EXPECT_EQ(Overlay(), nullptr);
  // Once per unlock.
  AdvanceRealSeconds(5.0);
  EXPECT_EQ(counter->calls, 1);
}

// The moment names the standing order and what it does, in the player's language, and never
// speaks of advertisements.
TEST_F(HostStandInTest, UnlockMomentSpeaksThePlayersLanguage) {
  struct Case {
    int language;
    const char* group;
    const char* title;
    const char* name;
    const char* does;
  };
  // Group A is hiring, B is raises and C is holidays; the expected strings are what the card must
  // show, word for word.
  const Case cases[] = {
      {languages::CN, "C", "已解锁！", "工作强度", "假期申请将按你选的强度自动答复"},
      {languages::EN, "C", "Unlocked!", "Work intensity", "Holiday requests are now answered for you"},
      {languages::TW, "C", "已解鎖！", "工作強度", "假期申請將按你選的強度自動答覆"},
      {languages::EN, "B", "Unlocked!", "Auto approve", "Raises up to your amount are now approved for you"},
      {languages::TW, "B", "已解鎖！", "自動加薪", "不超過設定金額的加薪將自動批准"},
      {languages::CN, "A", "已解锁！", "自动招聘", "不超过设定金额的应聘者将自动录用"},
      {languages::EN, "A", "Unlocked!", "Auto hire", "Candidates up to your amount are now hired for you"},
  };
  // The language is global state, so the value found here is put back after the last case.
  const int before = languages::currentLanguage;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " in language " + std::to_string(c.language));
    languages::currentLanguage = c.language;
    // There is no need to wait for the previous card to finish: a newer call takes its place.
    host->CallStatic("Host", "showVideo", {"AdWatcher", "SDKCallBack", c.group});
    AdvanceFrames(1);
    ASSERT_NE(host->showing(), nullptr);
    engine::SceneObject& card = *host->showing()->gameObject().Find("card");
    EXPECT_EQ(card.Find("title")->GetComponent<engine::Text>()->text, c.title);
    EXPECT_EQ(card.Find("group")->GetComponent<engine::Text>()->text, c.name);
    EXPECT_EQ(card.Find("does")->GetComponent<engine::Text>()->text, c.does);
    std::vector<engine::Text*> texts;
    host->showing()->gameObject().GetComponentsInChildren(texts);
    for (const engine::Text* text : texts) {
      // The first letter is left off "dvertis" so that both "Advertisement" and "advertisement"
      // match.
      for (const char* word : {"dvertis", "placeholder", "video"}) EXPECT_EQ(text->text.find(word), std::string::npos);
    }
  }
  languages::currentLanguage = before;
}

// The overlay and the planted counter both have to outlive the scene change, or the player would
// lose the reward.
TEST_F(HostStandInTest, MomentSurvivesASceneLoad) {
  host->CallStatic("Host", "showVideo", {"AdWatcher", "SDKCallBack", "B"});
  LoadMainMenu();
  ASSERT_NE(Overlay(), nullptr);
  AdvanceRealSeconds(UnlockMoment::kSeconds + 0.2);
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(HostStandInTest, InterstitialShowsNothingAndIsOnlyLogged) {
  host->CallStatic("Host", "showInsert", {"M"});
  // Comparing the whole log also proves that the call wrote exactly one line.
  EXPECT_EQ(log, (std::vector<std::string>{"host: Host.showInsert(\"M\")"}));
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(host->showing(), nullptr);
  AdvanceRealSeconds(2.0);
  EXPECT_EQ(counter->calls, 0);
}

TEST_F(HostStandInTest, ANewerUnlockTakesThePlaceOfTheOneShowing) {
  host->CallStatic("Host", "showVideo", {"AdWatcher", "SDKCallBack", "A"});
  // Leaves the first moment 0.4 s from its end, so it would soon report back if the second call
  // did not cancel it.
  AdvanceRealSeconds(UnlockMoment::kSeconds - 0.4);
  host->CallStatic("Host", "showVideo", {"AdWatcher", "SDKCallBack", "C"});
  AdvanceFrames(1);
  ASSERT_NE(host->showing(), nullptr);
  EXPECT_EQ(host->showing()->request().group, "C");
  // The second moment is still 0.4 s short of its own end here; the following 0.6 s takes it 0.2 s
  // past.
  AdvanceRealSeconds(UnlockMoment::kSeconds - 0.4);
  EXPECT_EQ(counter->calls, 0);  // the first one never finished
  AdvanceRealSeconds(0.6);
  EXPECT_EQ(counter->calls, 1);
}

// Goes the whole way round: the game's own bridge asks the platform for the video, the host shows
// the moment, and its message reaches the bridge, which runs callBack.
TEST_F(HostStandInTest, GameBridgeGetsItsRewardThroughTheMoment) {
  world->Service<engine::Platform>().SetHost(std::make_unique<HostStandIn>(*world));
  VexaSDK* bridge = VexaSDK::Instance();
  ASSERT_NE(bridge, nullptr);
  int rewards = 0;
  bridge->callBack = [&rewards] { ++rewards; };
  world->timeControl.Hold("test");
  bridge->showVideo("B");
  ASSERT_NE(Overlay(), nullptr);
  AdvanceRealSeconds(UnlockMoment::kSeconds - 0.2);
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
    // Cleared per case, so the comparison below sees just this call's line.
    log.clear();
    host->CallStatic("Host", c.method, c.args);
    EXPECT_EQ(log, (std::vector<std::string>{c.line}));
    EXPECT_EQ(Overlay(), nullptr) << c.method;
  }
}

TEST_F(HostStandInTest, MalformedVideoCallShowsNothing) {
  host->CallStatic("Host", "showVideo", {"A"});
  EXPECT_EQ(Overlay(), nullptr);
  // Only the last line is checked, so the ordinary log line for the call may come before it.
  EXPECT_EQ(log.back(), "host: showVideo takes (callback object, callback message, group); ignored");
}

}  // namespace
}  // namespace cubiklo::desktop
