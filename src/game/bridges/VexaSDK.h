#pragma once
// The game's one bridge to the services of the phone host: banners, interstitials, rewarded
// videos, event upload, the rate prompt and the agreement page. Each call goes out as a
// static call on the host class "<className>.<kHostActivity>" and writes a log line; a
// rewarded video keeps the caller's completion routine in callBack until the host sends
// "SDKCallBack" to the scene object named "VexaSDK".
//
// The first bridge registers itself in `instance` and survives scene loads; a later copy
// (the next scene that holds one) destroys its own object at once.
//
// A caller that can go away before the video ends captures itself as a Ref in its routine:
// the bridge cannot know who asked.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace cubiklo {

class VexaSDK : public engine::Component {
 public:
  using myDelegate = std::function<void()>;

  // The host calls back by this object name and this operation name.
  static constexpr const char* kObjectName = "VexaSDK";
  static constexpr const char* kCallbackName = "SDKCallBack";
  // Class name of the host application's main activity, after className and a dot.
  static constexpr const char* kHostActivity = "MainActivity";

  // The registered bridge; every caller goes through it.
  static inline engine::Ref<VexaSDK> instance;
  [[nodiscard]] static VexaSDK* Instance() { return instance.Get(); }

  // Set in the scene. Without isSDK no host call is ever made.
  bool isSDK = true;
  bool isBanner = true;
  bool isVideo = true;
  bool isInsert = true;
  bool isUpload = true;
  bool isRate = true;
  bool isAgreement = true;
  std::string className = "com.cubiklo.player";

  // The pending completion of a rewarded video; the caller sets it before showVideo.
  myDelegate callBack;

  void showBanner(const std::string& groud);
  void showVideo(const std::string& groud);
  void showInsert(const std::string& groud);
  void uploadData(const std::string& name, const std::string& number, const std::string& type);
  void showRateUs();
  void showAgreement();
  // The host's report that a rewarded video was watched.
  void SDKCallBack();

  // The host class the calls go to; none unless this bridge registered with isSDK set.
  [[nodiscard]] const std::optional<std::string>& HostClass() const { return SDK; }

 protected:
  void Awake() override;

 private:
  // Calls are made only through a host class made on creation.
  [[nodiscard]] bool HostEnabled(bool service) const { return isSDK && service && SDK.has_value(); }
  void CallHost(const std::string& method, const std::vector<std::string>& args);

  std::optional<std::string> SDK;
};

}  // namespace cubiklo
