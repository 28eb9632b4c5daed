/*
 * Logs each host call and then acts on two of them: showVideo, on whatever class it is called,
 * puts up an unlock moment, and the quit call raises a flag that the program reads through
 * quitAsked(). Once raised, the flag is not lowered here.
 */
#include "desktop/app/HostStandIn.h"

#include "engine/Log.h"
#include "game/ui/QuitRequest.h"

namespace cubiklo::desktop {
namespace {

std::string DescribeCall(const std::string& className, const std::string& method,
                         const std::vector<std::string>& args) {
  std::string line = "host: " + className + "." + method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ", ";
    line += "\"" + args[i] + "\"";
  }
  return line + ")";
}

}  // namespace

void HostStandIn::CallStatic(const std::string& className, const std::string& method,
                             const std::vector<std::string>& args) {
  engine::LogInfo(DescribeCall(className, method, args));
  if (method == "showVideo") {
    // Checked before the arguments are indexed; a call with another count leaves a moment already
    // showing as it is.
    if (args.size() != 3) {
      engine::LogWarning("host: showVideo takes (callback object, callback message, group); ignored");
      return;
    }
    // The call names the group last while the request starts with it, hence the changed order.
    Show({args[2], args[0], args[1], UnlockMoment::kSeconds});
    return;
  }
  if (className == kQuitHostClass && method == kQuitHostMethod) quitAsked_ = true;
}

void HostStandIn::Show(UnlockMoment::Request request) {
  // One at a time: a newer request takes the place of the one showing.
  if (UnlockMoment* current = showing_.Get()) current->Dismiss();
  showing_ = UnlockMoment::Show(*world_, std::move(request));
}

}  // namespace cubiklo::desktop
