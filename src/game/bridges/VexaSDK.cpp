#include "game/bridges/VexaSDK.h"

#include <utility>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"

namespace cubiklo {

void VexaSDK::Awake() {
  if (instance) {
    // Switched off as well as destroyed: until the end of the frame the host's callback
    // by object name must not land on this doomed copy instead of the live bridge.
    gameObject().SetActive(false);
    world().Destroy(gameObject());
    return;
  }
  instance = engine::Ref<VexaSDK>(this);
  world().DontDestroyOnLoad(gameObject());
  if (isSDK) SDK = className + "." + kHostActivity;
  OnMessage(kCallbackName, [this](std::string_view) { SDKCallBack(); });
}

void VexaSDK::CallHost(const std::string& method, const std::vector<std::string>& args) {
  world().Service<engine::Platform>().host().CallStatic(*SDK, method, args);
}

void VexaSDK::showBanner(const std::string& groud) {
  if (HostEnabled(isBanner)) CallHost("showBanner", {groud});
  engine::LogInfo("横幅，分组为" + groud);
}

void VexaSDK::showVideo(const std::string& groud) {
  if (HostEnabled(isVideo)) {
    CallHost("showVideo", {kObjectName, kCallbackName, groud});
  } else {
    // Switched off counts as watched.
    SDKCallBack();
  }
  engine::LogInfo("视频，分组为" + groud);
}

void VexaSDK::showInsert(const std::string& groud) {
  if (HostEnabled(isInsert)) CallHost("showInsert", {groud});
  engine::LogInfo("插屏，分组为" + groud);
}

void VexaSDK::uploadData(const std::string& name, const std::string& number, const std::string& type) {
  if (HostEnabled(isUpload)) CallHost("uploadData", {name, number, type});
  engine::LogInfo("上传数据，事件名为" + name + "，数值为" + number + "，类型为" + type);
}

void VexaSDK::showRateUs() {
  if (HostEnabled(isRate)) CallHost("showRateUs", {});
  engine::LogInfo("评价");
}

void VexaSDK::showAgreement() {
  if (HostEnabled(isAgreement)) CallHost("showAgreement", {});
  engine::LogInfo("显示协议");
}

void VexaSDK::SDKCallBack() {
  // Cleared before it runs: a repeated report finds nothing, and a new request made by the
  // routine itself is kept.
  myDelegate pending = std::exchange(callBack, nullptr);
  if (pending) pending();
}

}  // namespace cubiklo
