#pragma once
// A test script for the real window: one timed command per line, parsed into plain data
// before anything opens, so a typo stops the run at once instead of halfway through it.
//
//   # comment (also after a command, following a space)
//   at 1.5 click Canvas/play        clicks the button at that path from a scene root
//   at 2 key F11                     presses a key; modifiers as in Ctrl+= or Alt+Return
//   at 3 screenshot menu.png         writes the next drawn frame into the screenshot folder
//   at 3 dump state.json             writes the state dump into the screenshot folder
//   at 4 language 2                  switches the language (0 CN, 1 EN, 2 TW)
//   at 5 wait-days 3 [within 60]     holds the script until 3 more game days have passed
//   at 6 quit
//
// Times are real seconds since the frame loop began, never decreasing from line to line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cubiklo::desktop {

enum class ScriptAction { Click, Key, Screenshot, Dump, Language, WaitDays, Quit };

struct ScriptCommand {
  int line = 0;
  double at = 0.0;
  ScriptAction action = ScriptAction::Quit;
  std::string argument;            // control path, file name, or the key as written
  std::int32_t key = 0;            // SDL keycode
  std::uint16_t keyModifiers = 0;  // SDL KMOD_* bits
  int number = 0;                  // language or days
  double timeoutSeconds = 0.0;     // wait-days only
};

class Script {
 public:
  static constexpr double kDefaultWaitTimeoutSeconds = 120.0;
  static constexpr int kMaxWaitDays = 100000;

  // Parses a whole script; false with `error` set to "script FILE:LINE: reason".
  [[nodiscard]] static bool Parse(std::string_view text, const std::string& fileName, Script& out, std::string& error);
  // Reads and parses a file; an unreadable file is an error too.
  [[nodiscard]] static bool Load(const std::string& path, Script& out, std::string& error);

  [[nodiscard]] const std::string& fileName() const { return fileName_; }
  [[nodiscard]] const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::string fileName_;
  std::vector<ScriptCommand> commands_;
};

}  // namespace cubiklo::desktop
