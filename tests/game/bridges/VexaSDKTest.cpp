/*
 * Drives VexaSDK against a recording host, checking the calls it makes, the lines it logs and how
 * a rewarded video completes. A request stores callBack, showVideo asks the host, and the host's
 * later message to SDKCallBack runs what is stored. The Operations table lets the same checks run
 * with services on, one service off, or the master switch off. The last tests cover which bridge
 * Instance returns when copies appear or the live one is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "game/bridges/VexaSDK.h"

namespace cubiklo {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// One public operation, the host call it makes and the line it logs.
struct Operation {
  const char* label;
  void (*call)(VexaSDK&);
  // A pointer to member, so that one loop can turn off just the service the operation belongs to.
  bool VexaSDK::*flag;
  const char* method;
  std::vector<std::string> args;
  const char* logLine;
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations{
      {"banner", [](VexaSDK& b) { b.showBanner("A"); }, &VexaSDK::isBanner, "showBanner", {"A"}, "横幅，分组为A"},
      {"video",
       [](VexaSDK& b) { b.showVideo("B"); },
       &VexaSDK::isVideo,
       "showVideo",
       {"VexaSDK", "SDKCallBack", "B"},
       "视频，分组为B"},
      {"insert", [](VexaSDK& b) { b.showInsert("M"); }, &VexaSDK::isInsert, "showInsert", {"M"}, "插屏，分组为M"},
      {"upload",
       [](VexaSDK& b) { b.uploadData("hire", "3", "count"); },
       &VexaSDK::isUpload,
       "uploadData",
       {"hire", "3", "count"},
       "上传数据，事件名为hire，数值为3，类型为count"},
      {"rate", [](VexaSDK& b) { b.showRateUs(); }, &VexaSDK::isRate, "showRateUs", {}, "评价"},
      {"agreement", [](VexaSDK& b) { b.showAgreement(); }, &VexaSDK::isAgreement, "showAgreement", {}, "显示协议"},
  };
  return operations;
}

// Asks for a rewarded video and counts the reward, through a Ref to itself.
class Requester : public engine::Component {
 public:
  void Ask() {
    // The stored completion can outlive this component, so it holds a Ref and checks it before
    // counting; a plain this would dangle.
    engine::Ref<Requester> self(this);
    VexaSDK::Instance()->callBack = [self] {
      if (self) ++self->rewards;
    };
    VexaSDK::Instance()->showVideo("A");
  }
  int rewards = 0;
};

class VexaSDKTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this test, so TearDown has to put the previous one back before the test
    // object goes.
    previousSink = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { engine::SetLogSink(previousSink); }

  // configure runs while the object is being created, straight after the component is added.
  // Settings read on creation, such as className and isSDK, have to be made here; changing them on
  // the returned bridge is too late for the host class.
  VexaSDK& MakeBridge(const std::function<void(VexaSDK&)>& configure = [](VexaSDK&) {}) {
    engine::SceneObject& object = world.Instantiate(
        [&](engine::SceneObject& root) { configure(root.AddComponent<VexaSDK>()); }, nullptr, VexaSDK::kObjectName);
    return *object.GetComponent<VexaSDK>();
  }
  std::vector<engine::RecordingHostBridge::Call>& HostCalls() {
    return world.Service<engine::Platform>().recordingHost()->calls;
  }
  // Sends the same object and method names that showVideo gave the host, so the report travels by
  // name and not through a pointer to the bridge.
  void HostReportsVideoWatched() { world.SendMessage("VexaSDK", "SDKCallBack"); }

  std::vector<std::string> lines;
  engine::LogSink previousSink;
  engine::World world;
};

TEST_F(VexaSDKTest, EveryOperationCallsTheHostClassAndLogs) {
  VexaSDK& bridge = MakeBridge([](VexaSDK& b) { b.className = "org.example.host"; });
  ASSERT_EQ(VexaSDK::Instance(), &bridge);
  // The host class is className with ".MainActivity" added.
  ASSERT_EQ(bridge.HostClass(), std::optional<std::string>("org.example.host.MainActivity"));
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.label);
    HostCalls().clear();
    lines.clear();
    op.call(bridge);
    ASSERT_EQ(HostCalls().size(), 1u);
    EXPECT_EQ(HostCalls()[0].className, "org.example.host.MainActivity");
    EXPECT_EQ(HostCalls()[0].method, op.method);
    EXPECT_EQ(HostCalls()[0].args, op.args);
    EXPECT_EQ(lines, std::vector<std::string>{op.logLine});
  }
}

TEST_F(VexaSDKTest, ASwitchedOffServiceMakesNoHostCallButStillLogs) {
  VexaSDK& bridge = MakeBridge();
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.label);
    HostCalls().clear();
    lines.clear();
    bridge.*op.flag = false;
    op.call(bridge);
    // Switched on again so that the next operation is tested with only its own flag off.
    bridge.*op.flag = true;
    EXPECT_TRUE(HostCalls().empty());
    EXPECT_EQ(lines, std::vector<std::string>{op.logLine});
  }
}

TEST_F(VexaSDKTest, WithoutTheMasterSwitchNoHostCallIsEverMade) {
  VexaSDK& bridge = MakeBridge([](VexaSDK& b) { b.isSDK = false; });
  EXPECT_FALSE(bridge.HostClass().has_value());
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.label);
    lines.clear();
    op.call(bridge);
    EXPECT_EQ(lines, std::vector<std::string>{op.logLine});
  }
  // The host class is made on creation only: switching on later does not conjure one.
  bridge.isSDK = true;
  // All the service flags are on and so is isSDK, yet without a host class there is nobody to
  // call.
  for (const Operation& op : Operations()) op.call(bridge);
  EXPECT_TRUE(HostCalls().empty());
}

TEST_F(VexaSDKTest, RewardedVideoCompletesOnceWhenTheHostReportsIt) {
  VexaSDK& bridge = MakeBridge();
  int rewards = 0;
  bridge.callBack = [&rewards] { ++rewards; };
  bridge.showVideo("C");
  EXPECT_EQ(rewards, 0) << "waits for the host";
  world.Tick(kStep);
  HostReportsVideoWatched();
  EXPECT_EQ(rewards, 1);
  HostReportsVideoWatched();
  EXPECT_EQ(rewards, 1) << "a second report without a new request does nothing";
}

TEST_F(VexaSDKTest, SwitchedOffVideoCountsAsWatchedAtOnceBeforeTheLogLine) {
  VexaSDK& bridge = MakeBridge([](VexaSDK& b) { b.isVideo = false; });
  // The completion logs a line of its own, which makes its place relative to the bridge's line
  // visible in one list.
  bridge.callBack = [] { engine::LogInfo("reward"); };
  bridge.showVideo("B");
  EXPECT_EQ(lines, (std::vector<std::string>{"reward", "视频，分组为B"}));
  EXPECT_TRUE(HostCalls().empty());
  // The completion is used up here as well, so a late host report could not reward twice.
  EXPECT_FALSE(bridge.callBack);
}

TEST_F(VexaSDKTest, CallbackWithNothingStoredDoesNothing) {
  VexaSDK& bridge = MakeBridge();
  bridge.SDKCallBack();
  HostReportsVideoWatched();
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(HostCalls().empty());
}

// There is one slot for a waiting completion. The request for A is overwritten by B, so the first
// report rewards B and the second finds nothing.
TEST_F(VexaSDKTest, ANewRequestReplacesTheOneStillWaiting) {
  VexaSDK& bridge = MakeBridge();
  std::vector<char> rewarded;
  bridge.callBack = [&rewarded] { rewarded.push_back('A'); };
  bridge.showVideo("A");
  bridge.callBack = [&rewarded] { rewarded.push_back('B'); };
  bridge.showVideo("B");
  HostReportsVideoWatched();
  HostReportsVideoWatched();
  EXPECT_EQ(rewarded, std::vector<char>{'B'});
}

TEST_F(VexaSDKTest, ARequestMadeByTheCompletionItselfIsKept) {
  VexaSDK& bridge = MakeBridge();
  int first = 0;
  int second = 0;
  // The completion stores its successor in the very slot it was started from. The slot therefore
  // has to be emptied before the call; emptying it afterwards would throw away the new request.
  bridge.callBack = [&] {
    ++first;
    bridge.callBack = [&second] { ++second; };
    bridge.showVideo("B");
  };
  bridge.showVideo("A");
  HostReportsVideoWatched();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  ASSERT_TRUE(bridge.callBack);
  // Each report runs one completion: the first took first to 1, this one takes second to 1, and
  // the third changes neither.
  HostReportsVideoWatched();
  EXPECT_EQ(second, 1);
  HostReportsVideoWatched();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(VexaSDKTest, ACompletionAfterTheRequesterIsGoneDoesNoHarm) {
  MakeBridge();
  engine::SceneObject& panel = world.Instantiate([](engine::SceneObject& root) { root.AddComponent<Requester>(); });
  panel.GetComponent<Requester>()->Ask();
  world.Destroy(panel);
  // Lets the destruction take effect, so the Ref inside the stored completion is empty when the
  // host reports.
  world.Tick(kStep);
  HostReportsVideoWatched();
  HostReportsVideoWatched();
  // The completion was still taken and run; it just found nobody to reward.
  EXPECT_FALSE(VexaSDK::Instance()->callBack);
}

TEST_F(VexaSDKTest, ALaterCopyDestroysItselfAndTheFirstBridgeStays) {
  world.RegisterScene(0, "Menu",
                      [](engine::Scene& scene) { scene.CreateObject(VexaSDK::kObjectName).AddComponent<VexaSDK>(); });
  world.LoadSceneNow(0);
  const engine::Ref<VexaSDK> first(VexaSDK::Instance());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject().scene(), &world.persistentScene()) << "survives scene loads";

  int rewards = 0;
  first->callBack = [&rewards] { ++rewards; };
  first->showVideo("A");
  // LoadScene only asks for the load, and the next Tick carries it out. That leaves one frame in
  // which two objects share the bridge's name, the moment the message below is sent.
  world.LoadScene(0);
  world.Tick(kStep);  // the new scene holds a copy, which has asked to go
  ASSERT_TRUE(first);
  EXPECT_EQ(VexaSDK::Instance(), first.Get());
  HostReportsVideoWatched();
  EXPECT_EQ(rewards, 1) << "the host's callback reaches the live bridge, not the doomed copy";

  // The copy is really gone after this frame, so the count of root bridges can be exact.
  world.Tick(kStep);
  EXPECT_EQ(VexaSDK::Instance(), first.Get());
  int bridges = 0;
  world.ForEachRoot([&bridges](engine::SceneObject& root) {
    if (root.GetComponent<VexaSDK>() != nullptr) ++bridges;
  });
  EXPECT_EQ(bridges, 1);
  EXPECT_EQ(HostCalls().size(), 1u) << "only the first bridge has spoken to the host";
}

TEST_F(VexaSDKTest, ABridgeMadeWhenNoneIsLiveRegisters) {
  engine::Ref<VexaSDK> first(&MakeBridge());
  // The Ref and Instance are checked after a Tick, once the destruction has been carried out.
  world.Destroy(first->gameObject());
  world.Tick(kStep);
  ASSERT_FALSE(first);
  EXPECT_EQ(VexaSDK::Instance(), nullptr) << "a destroyed bridge counts as none";
  VexaSDK& second = MakeBridge();
  EXPECT_EQ(VexaSDK::Instance(), &second);
}

}  // namespace
}  // namespace cubiklo
