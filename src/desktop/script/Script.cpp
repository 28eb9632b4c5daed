/*
 * Turns script text into a list of commands, or into one message about the first mistake. Load
 * reads the file and hands it to Parse, which cuts it into lines and passes them through ParseLine
 * to the parser for their first word. The parsers return an empty string on success and otherwise
 * the reason, which Parse puts behind the file name and line number. Several take words off the
 * front of `rest` with NextWord, so anything still in it afterwards is input too many.
 */
#include "desktop/script/Script.h"

#include <SDL.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "engine/FileText.h"
#include "engine/NumberText.h"

namespace cubiklo::desktop {
namespace {

constexpr std::string_view kSpaces = " \t\r";

// Like the other helpers that return views, this points into the caller's text and copies nothing.
// What a command keeps is copied into its own strings.
std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(kSpaces);
  return s.substr(first, last - first + 1);
}

// A '#' outside quotes begins a comment. Inside quotes a backslash keeps the next character,
// so an escaped quote does not end them.
std::string_view StripComment(std::string_view line) {
  // From click "Buy #1" # note, this keeps everything up to the second '#'. When a quote is not
  // closed, a later '#' counts as part of it and stays in the line.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\') {
      // May step past the end when the backslash is the last character; the loop condition then
      // ends the scan.
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest) {
  // From "800 600" it returns "800" and leaves "600". An empty `rest` gives an empty word, which
  // is how callers notice a missing argument.
  rest = Trim(rest);
  const std::size_t end = rest.find_first_of(kSpaces);
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
  return word;
}

// Accepts 0 as well as the upper limit, so a caller that needs more than 0 has to check that
// itself. `out` is untouched on failure.
bool ParseSeconds(std::string_view word, double& out) {
  const std::optional<double> value = engine::NumberText::Real(word, 0.0, Script::kMaxWaitSeconds);
  if (!value) return false;
  out = *value;
  return true;
}

bool ParseInt(std::string_view word, int& out) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must use up the whole word: "12x" and "3.5" stop early and are refused. So are a
  // leading '+' and a value too large for an int.
  if (ec != std::errc{} || ptr != word.data() + word.size() || word.empty()) return false;
  out = value;
  return true;
}

// Only `s` is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // tolower is undefined for negative values, which bytes above 0x7F would be where char is
    // signed.
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Makes script text fit for a one-line message: byte 0x1B becomes the four characters \x1B. Bytes
// from 0x80 up pass unchanged, so UTF-8 labels stay readable. A backslash is not escaped, so the
// result cannot be turned back reliably.
std::string Escaped(std::string_view s) {
  std::string out;
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8] = {};
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Quoted(std::string_view s) { return "'" + Escaped(s) + "'"; }

// Strips modifiers from the front until none is left, and what remains is the key's name.
// "Ctrl+Shift+=" sets both modifier bits and leaves "=".
std::string ParseKey(std::string_view written, ScriptCommand& command) {
  if (written.empty()) return "key needs a key name, like F11, Escape or Ctrl+=";
  struct Modifier {
    std::string_view prefix;
    std::uint16_t bits;
  };
  constexpr Modifier kModifiers[] = {{"ctrl+", KMOD_LCTRL}, {"alt+", KMOD_LALT}, {"shift+", KMOD_LSHIFT}};
  std::string_view name = written;
  bool stripped = true;
  // One pass tries the modifiers in table order, so "Shift+Ctrl+A" loses shift+ in the first pass
  // and ctrl+ in the second.
  while (stripped) {
    stripped = false;
    for (const Modifier& m : kModifiers) {
      // The name must be longer than the prefix, so something is left to name the key: "Ctrl++"
      // leaves "+", while a bare "Ctrl+" is not stripped at all.
      if (name.size() > m.prefix.size() && StartsWithNoCase(name, m.prefix)) {
        command.keyModifiers = static_cast<std::uint16_t>(command.keyModifiers | m.bits);
        name.remove_prefix(m.prefix.size());
        stripped = true;
      }
    }
  }
  // SDL wants a zero-terminated string, which a view into the line is not, hence the copy.
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  if (key == SDLK_UNKNOWN) return "unknown key " + Quoted(name);
  command.key = key;
  command.argument = std::string(written);
  return {};
}

// A plain file name with the given extension: output never escapes the screenshot folder.
std::string ParseFileName(std::string_view verb, std::string_view rest, std::string_view extension,
                          ScriptCommand& command) {
  std::string needs = std::string(verb) + " needs a file name ending in " + std::string(extension);
  if (rest.empty()) return needs;
  if (rest.find_first_of(kSpaces) != std::string_view::npos) return std::string(verb) + " takes one file name";
  // The name must be longer than the extension, so ".png" alone is refused. Case counts: "a.PNG"
  // does not end in ".png".
  if (rest.size() <= extension.size() || rest.substr(rest.size() - extension.size()) != extension) {
    return needs + ", not " + Quoted(rest);
  }
  // Both kinds of slash are refused on all platforms, so a script is judged alike everywhere. The
  // check for a leading dot also keeps out hidden files.
  if (rest.find('/') != std::string_view::npos || rest.find('\\') != std::string_view::npos || rest.front() == '.') {
    return std::string(verb) + " name " + Quoted(rest) + " must be a plain file name";
  }
  command.argument = std::string(rest);
  return {};
}

// "3 within 60" gives number 3 and seconds 60; "3" alone gives the default time limit.
std::string ParseWaitDays(std::string_view rest, ScriptCommand& command) {
  std::string needs = "wait-days needs a whole number of days from 1 to " + std::to_string(Script::kMaxWaitDays);
  const std::string_view days = NextWord(rest);
  // NextWord has already taken the days off `rest`, so what is left can only be the time limit.
  if (!ParseInt(days, command.number) || command.number < 1 || command.number > Script::kMaxWaitDays) {
    return days.empty() ? needs : needs + ", not " + Quoted(days);
  }
  command.seconds = Script::kDefaultWaitTimeoutSeconds;
  if (rest.empty()) return {};
  const std::string_view within = NextWord(rest);
  const std::string_view seconds = NextWord(rest);
  double timeout = 0.0;
  // ParseSeconds lets 0 through because a plain wait may be 0, so a limit of 0 is refused here.
  // The last test catches words after the seconds.
  if (within != "within" || !ParseSeconds(seconds, timeout) || timeout <= 0.0 || !rest.empty()) {
    return "after the days, wait-days takes only 'within SECONDS' (a time limit above 0 and up to 86400)";
  }
  command.seconds = timeout;
  return {};
}

std::string ParseMoveWindow(std::string_view rest, ScriptCommand& command) {
  const std::string needs =
      "move-window needs X Y WIDTH HEIGHT in screen points (whole numbers; X and Y from " +
      std::to_string(-Script::kMaxWindowOffset) + " to " + std::to_string(Script::kMaxWindowOffset) +
      ", the size from " + std::to_string(Script::kMinWindowWidth) + " x " + std::to_string(Script::kMinWindowHeight) +
      " to " + std::to_string(Script::kMaxWindowSide) + " x " + std::to_string(Script::kMaxWindowSide) + ")";
  // Limits for X, Y, width and height, in the order of command.place; both arrays need an entry
  // for each element of it.
  const int low[] = {-Script::kMaxWindowOffset, -Script::kMaxWindowOffset, Script::kMinWindowWidth,
                     Script::kMinWindowHeight};
  const int high[] = {Script::kMaxWindowOffset, Script::kMaxWindowOffset, Script::kMaxWindowSide,
                      Script::kMaxWindowSide};
  // NextWord eats `rest`, so the arguments are kept here to be quoted whole in a message.
  const std::string_view written = rest;
  for (std::size_t i = 0; i < command.place.size(); ++i) {
    const std::string_view word = NextWord(rest);
    // When numbers run out, NextWord gives an empty word and ParseInt refuses it, so too few
    // arguments end here as well.
    if (!ParseInt(word, command.place[i]) || command.place[i] < low[i] || command.place[i] > high[i]) {
      return written.empty() ? needs : needs + ", not " + Quoted(written);
    }
  }
  if (!rest.empty()) return needs + ", not " + Quoted(written);
  command.action = ScriptAction::MoveWindow;
  return {};
}

std::string ParseWait(std::string_view rest, ScriptCommand& command) {
  std::string needs = "wait needs a time in seconds (a number from 0 to 86400)";
  if (rest.empty()) return needs;
  // All of `rest` is handed over as one number, without splitting off a first word.
  if (!ParseSeconds(rest, command.seconds)) return needs + ", not " + Quoted(rest);
  return {};
}

// "TEXT" with \" and \\ inside; anything after the closing quote is a mistake.
std::string ParseLabel(std::string_view rest, ScriptCommand& command) {
  std::string label;
  // Starts past the opening quote, which ParseClick has already seen.
  std::size_t i = 1;
  for (; i < rest.size() && rest[i] != '"'; ++i) {
    // Only an escaped quote or backslash loses its backslash; before any other character it stays
    // in the label, so \n remains two characters.
    if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) ++i;
    label += rest[i];
  }
  // The loop ends either on the closing quote or by running out of text; the latter means there
  // was no closing quote.
  if (i >= rest.size()) return "click label " + Escaped(rest) + " has no closing quote";
  if (!Trim(rest.substr(i + 1)).empty()) {
    return "click takes one quoted label, not " + Quoted(Trim(rest.substr(i + 1))) + " after it";
  }
  if (Trim(label).empty()) return "click needs a label inside the quotes";
  command.action = ScriptAction::ClickText;
  // Trimmed because ButtonFinder compares trimmed texts.
  command.argument = std::string(Trim(label));
  return {};
}

// The first character decides: a quote means a label and '@' a path, and each sets its own action.
// That is why ParseCommand sets none for click.
std::string ParseClick(std::string_view rest, ScriptCommand& command) {
  std::string needs = "click needs a \"LABEL\" or an @Path/To/Object";
  if (rest.empty()) return needs;
  if (rest.front() == '"') return ParseLabel(rest, command);
  if (rest.front() != '@') return needs + ", not " + Quoted(rest);
  // Object names may hold blanks: the path is the rest of the line.
  const std::string_view path = Trim(rest.substr(1));
  if (path.empty()) return "click @ needs a path from a scene root, like @Canvas/play";
  command.action = ScriptAction::ClickPath;
  command.argument = std::string(path);
  return {};
}

std::string ParseWindow(std::string_view rest, ScriptCommand& command) {
  const std::string needs = "window needs a width from " + std::to_string(Script::kMinWindowWidth) +
                            " and a height from " + std::to_string(Script::kMinWindowHeight) + ", each up to " +
                            std::to_string(Script::kMaxWindowSide);
  const std::string_view written = rest;
  const std::string_view width = NextWord(rest);
  const std::string_view height = NextWord(rest);
  // Parsing comes before the range checks, so these compare numbers really read. A missing height
  // arrives as an empty word and fails, and a third word is caught by the test on `rest`.
  if (!ParseInt(width, command.number) || !ParseInt(height, command.height) || !rest.empty() ||
      command.number < Script::kMinWindowWidth || command.height < Script::kMinWindowHeight ||
      command.number > Script::kMaxWindowSide || command.height > Script::kMaxWindowSide) {
    return written.empty() ? needs : needs + ", not " + Quoted(written);
  }
  return {};
}

std::string ParseClickRow(std::string_view rest, ScriptCommand& command) {
  const std::string needs = "click-row needs a row from 1 to " + std::to_string(Script::kMaxRow) +
                            " and the name of a button in it, like click-row 1 accept";
  const std::string_view written = rest;
  const std::string_view row = NextWord(rest);
  // Takes a single word, so "1 accept all" leaves "all" in `rest` and is refused.
  const std::string_view button = NextWord(rest);
  if (!ParseInt(row, command.number) || command.number < 1 || command.number > Script::kMaxRow || button.empty() ||
      !rest.empty()) {
    return written.empty() ? needs : needs + ", not " + Quoted(written);
  }
  command.argument = std::string(button);
  return {};
}

// Verbs are matched exactly, case included. Setting the action before the arguments are checked
// does no harm, since Parse drops the command when a reason comes back.
std::string ParseCommand(std::string_view verb, std::string_view rest, ScriptCommand& command) {
  if (verb == "wait") {
    command.action = ScriptAction::Wait;
    return ParseWait(rest, command);
  }
  if (verb == "click") return ParseClick(rest, command);
  if (verb == "key") {
    command.action = ScriptAction::Key;
    return ParseKey(rest, command);
  }
  if (verb == "screenshot") {
    command.action = ScriptAction::Screenshot;
    return ParseFileName(verb, rest, ".png", command);
  }
  if (verb == "dump") {
    command.action = ScriptAction::Dump;
    return ParseFileName(verb, rest, ".json", command);
  }
  if (verb == "check-glyphs") {
    command.action = ScriptAction::CheckGlyphs;
    return ParseFileName(verb, rest, ".json", command);
  }
  if (verb == "language") {
    command.action = ScriptAction::Language;
    // No word is split off: ParseInt refuses anything beyond the number, so "1 2" fails here.
    if (!ParseInt(rest, command.number) || command.number < 0 || command.number > 2) {
      return "language needs 0 (CN), 1 (EN) or 2 (TW)" + (rest.empty() ? std::string{} : ", not " + Quoted(rest));
    }
    return {};
  }
  if (verb == "wait-days") {
    command.action = ScriptAction::WaitDays;
    return ParseWaitDays(rest, command);
  }
  if (verb == "window") {
    command.action = ScriptAction::Window;
    return ParseWindow(rest, command);
  }
  if (verb == "move-window") return ParseMoveWindow(rest, command);
  if (verb == "save") {
    command.action = ScriptAction::Save;
    return rest.empty() ? std::string{} : "save takes nothing after it";
  }
  if (verb == "click-row") {
    command.action = ScriptAction::ClickRow;
    return ParseClickRow(rest, command);
  }
  if (verb == "quit") {
    command.action = ScriptAction::Quit;
    return rest.empty() ? std::string{} : "quit takes nothing after it";
  }
  // A new verb needs a branch above and its name in this list.
  return "unknown command " + Quoted(verb) +
         " (wait, click, key, screenshot, dump, check-glyphs, language, wait-days, window, move-window, save, "
         "click-row, "
         "quit)";
}

// One non-blank line; empty result when it parsed.
std::string ParseLine(std::string_view line, const ScriptCommand* previous, ScriptCommand& command) {
  // Checked before the verb is looked at, so even an unknown command gets this message. Blank
  // lines and comments may still follow quit, because Parse skips them earlier.
  if (previous != nullptr && previous->action == ScriptAction::Quit) {
    return "nothing runs after quit (line " + std::to_string(previous->line) + ")";
  }
  std::string_view rest = line;
  const std::string_view verb = NextWord(rest);
  return ParseCommand(verb, rest, command);
}

}  // namespace

std::string Script::Printable(std::string_view text) { return Escaped(text); }

// Stops at the first mistake with the message in `error`. `out` changes only when the whole text
// has parsed, so a failed call leaves the old script in place.
bool Script::Parse(std::string_view text, const std::string& fileName, Script& out, std::string& error) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in, the mark would stick to the first word and make it an unknown command. substr cuts to
  // what is there, so a shorter text is no problem.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  Script parsed;
  parsed.fileName_ = fileName;
  int lineNumber = 0;
  while (!text.empty()) {
    // Lines end in \n, \r\n or a lone \r (old Mac files).
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view raw = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    // For "a", \r, \n, "b", end is 1 and next goes from 2 to 3, so the pair counts as one line
    // break. Counted as two, the line numbers in messages would run ahead.
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text = text.substr(next);
    // Counted before blank lines are skipped, so the numbers match those in a text editor.
    ++lineNumber;
    // The comment goes first, so that trimming also removes the blanks in front of the '#'.
    const std::string_view line = Trim(StripComment(raw));
    if (line.empty()) continue;
    ScriptCommand command;
    command.line = lineNumber;
    // Points into the vector, which push_back may move, so it is only used before the command is
    // added.
    const ScriptCommand* previous = parsed.commands_.empty() ? nullptr : &parsed.commands_.back();
    if (std::string reason = ParseLine(line, previous, command); !reason.empty()) {
      error = "script " + fileName + ":" + std::to_string(lineNumber) + ": " + reason;
      return false;
    }
    parsed.commands_.push_back(std::move(command));
  }
  out = std::move(parsed);
  return true;
}

// The path serves as the file name in messages. The text read lives until Parse returns, as the
// views taken there need.
bool Script::Load(const std::string& path, Script& out, std::string& error) {
  const engine::FileTextResult read = engine::FileText::Read(path, kMaxBytes);
  if (!read.ok()) {
    error = "script " + path + ": " + read.error;
    return false;
  }
  return Parse(read.text, path, out, error);
}

}  // namespace cubiklo::desktop
