#pragma once
// A test script for the real window: one command per line, run one after the other, parsed
// into plain data before anything opens, so a typo stops the run at once instead of halfway
// through it.
//
//   # a comment: '#' outside quotes ends the line's command
//   wait 1.5                         holds the next commands for 1.5 s of the world's real clock
//   click "开始游戏"                 clicks the topmost visible button whose label reads that
//   click @Canvas/play               clicks the button at that path from a scene root
//   key F11                          presses a key; modifiers as in Ctrl+= or Alt+Return
//   screenshot menu.png              writes the next drawn frame into the screenshot folder
//   dump state.json                  writes the state dump into the screenshot folder
//   check-glyphs glyphs.json         checks every shown text against the fonts of the language
//   language 2                       switches the language (0 CN, 1 EN, 2 TW)
//   wait-days 3 [within 60]          holds the next commands until 3 more game days have passed
//   window 800 600                   resizes the window to 800 x 600 screen points
//   move-window 100 80 900 560       moves the window to x 100, y 80 and sizes it 900 x 560
//                                    points, as the player would with the window manager
//                                    (remembered for the next start, as the player's place is)
//   save                             saves the running game now, as a day boundary does
//   click-row 2 accept               clicks the button "accept" of the request list's second
//                                    row on screen (1 is the top one), as a pointer would
//   quit
//
// `wait` counts the world's unscaled frame time (Time::unscaledDeltaTime: real seconds, after
// the world's clamp of a long frame, or the --fixed-dt step), so it runs on while the game is
// paused. A label is compared with the button's texts after trimming blanks; inside the quotes
// \" stands for a quote and \\ for a backslash. A UTF-8 byte-order mark at the very start
// (as some editors write) is skipped; a script is read up to kMaxBytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cubiklo::desktop {

enum class ScriptAction {
  Wait,
  ClickText,
  ClickPath,
  Key,
  Screenshot,
  Dump,
  CheckGlyphs,
  Language,
  WaitDays,
  Window,
  MoveWindow,
  Save,
  ClickRow,
  Quit
};

struct ScriptCommand {
  int line = 0;
  ScriptAction action = ScriptAction::Quit;
  std::string argument;            // label, control path, file name, button name, or the key as written
  std::int32_t key = 0;            // SDL keycode
  std::uint16_t keyModifiers = 0;  // SDL KMOD_* bits
  int number = 0;                  // language, days, the window's width or the row
  int height = 0;                  // the window's height
  double seconds = 0.0;            // wait: how long; wait-days: the limit
  std::array<int, 4> place{};      // move-window: x, y, width, height in screen points
};

class Script {
 public:
  static constexpr double kDefaultWaitTimeoutSeconds = 120.0;
  static constexpr int kMaxWaitDays = 100000;
  // A wait or a time limit beyond a day is a typo; unchecked it would hold the run for ever.
  static constexpr double kMaxWaitSeconds = 86400.0;
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  // The window sizes the command line takes too.
  static constexpr int kMinWindowWidth = 320;
  static constexpr int kMinWindowHeight = 240;
  static constexpr int kMaxWindowSide = 16384;
  static constexpr int kMaxRow = 1000;
  // How far from the first display's corner a window system could place a window.
  static constexpr int kMaxWindowOffset = 65536;

  // Parses a whole script; false with `error` set to "script FILE:LINE: reason".
  [[nodiscard]] static bool Parse(std::string_view text, const std::string& fileName, Script& out, std::string& error);
  // Reads and parses a file; an unreadable file is an error too.
  [[nodiscard]] static bool Load(const std::string& path, Script& out, std::string& error);

  // What a message quotes from a script stays on one line of a terminal: control characters
  // (a carriage return inside a line, an escape sequence) are written out as escapes.
  [[nodiscard]] static std::string Printable(std::string_view text);

  [[nodiscard]] const std::string& fileName() const { return fileName_; }
  [[nodiscard]] const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::string fileName_;
  std::vector<ScriptCommand> commands_;
};

}  // namespace cubiklo::desktop
