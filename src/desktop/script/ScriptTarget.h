#pragma once
// What a script acts on: the running game behind the window. The app implements it; the
// runner's tests use a small fake.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace cubiklo::desktop {

class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;
  // Each returns an empty string when done, else the reason it could not be done.
  virtual std::string ClickText(const std::string& label) = 0;
  virtual std::string ClickPath(const std::string& path) = 0;
  virtual std::string PressKey(std::int32_t key, std::uint16_t modifiers) = 0;
  // Taken from the next drawn frame; a failed write is reported through ScriptRunner::Fail.
  virtual std::string Screenshot(const std::string& fileName, int line) = 0;
  virtual std::string Dump(const std::string& fileName) = 0;
  // Writes the report to the file; characters the fonts lack are the failure.
  virtual std::string CheckGlyphs(const std::string& fileName) = 0;
  virtual std::string SetLanguage(int language) = 0;
  // Screen points, as the command line's --width and --height.
  virtual std::string ResizeWindow(int width, int height) = 0;
  // Moves and sizes the window as the player would: x, y, width, height in screen points.
  virtual std::string PlaceWindow(const std::array<int, 4>& place) = 0;
  // Saves the running game as a day boundary does.
  virtual std::string SaveRun() = 0;
  // The button `name` of the request list's `row`-th row on screen, counted from 1 at the top.
  virtual std::string ClickRow(int row, const std::string& name) = 0;
  // Days of the running game; empty when no game is running.
  [[nodiscard]] virtual std::optional<int> DaysPassed() const = 0;
  // A scene is about to load (a click on PLAY loads the game at the end of the frame).
  [[nodiscard]] virtual bool SceneLoading() const = 0;
  virtual void Quit() = 0;
};

}  // namespace cubiklo::desktop
