// End-to-end: what a player meets on screen, in each of the three languages: the whole office
// in the window at every window and office size, every waiting request reached and answered
// through the request list, head buttons big enough to press, the scream of a jumper long
// enough to read, money that reads as money, the traditional characters, and the desktop's
// unlock moment with no advertisement after a lost game. Each case is one game run that
// checks several things through the state dump's texts and screen places; the screenshots
// are kept for people to look at.

#include <cctype>
#include <cmath>
#include <map>

#include "GameWindowFixture.h"

namespace {

using namespace e2e;

struct LanguageCase {
  const char* name;
  int language;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

const LanguageCase kLanguages[] = {{"CN", languages::CN}, {"EN", languages::EN}, {"TW", languages::TW}};

std::string LanguageName(const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; }

// --- Reading the state dump ---------------------------------------------------------------

// The JSON value after "key": (an object, an array or a scalar), strings skipped whole.
std::string Section(const std::string& json, const std::string& key) {
  const std::string marker = "\"" + key + "\":";
  const std::size_t start = json.find(marker);
  if (start == std::string::npos) return {};
  const std::size_t from = start + marker.size();
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = from; i < json.size(); ++i) {
    const char c = json[i];
    if (quoted) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth <= 0) return json.substr(from, i + 1 - from);
    } else if (c == ',' && depth == 0) {
      return json.substr(from, i - from);
    }
  }
  return json.substr(from);
}

// A JSON string's text, escapes undone (the dump escapes only quotes, backslashes, line
// breaks, tabs and control characters).
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 'u' && i + 4 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
      i += 4;
    } else {
      out += c;
    }
  }
  return out;
}

const std::string kJsonString = R"re("((?:[^"\\]|\\.)*)")re";

// What the player reads, by path.
std::map<std::string, std::string> Texts(const std::string& json) {
  std::map<std::string, std::string> texts;
  const std::string section = Section(json, "texts");
  const std::regex entry(kJsonString + ":" + kJsonString);
  for (auto it = std::sregex_iterator(section.begin(), section.end(), entry); it != std::sregex_iterator(); ++it) {
    texts[Unescape((*it)[1].str())] = Unescape((*it)[2].str());
  }
  return texts;
}

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  [[nodiscard]] double width() const { return right - left; }
  [[nodiscard]] double height() const { return bottom - top; }
  [[nodiscard]] bool Contains(double x, double y) const { return x > left && x < right && y > top && y < bottom; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

const std::string kNumber = "(-?[0-9]+(?:\\.[0-9]+)?)";

// Every pressable button's rectangle in the window, by path.
std::map<std::string, Box> Buttons(const std::string& json) {
  std::map<std::string, Box> buttons;
  const std::string section = Section(json, "buttons");
  const std::regex entry(kJsonString + ":\\{\"left\":" + kNumber + ",\"top\":" + kNumber + ",\"right\":" + kNumber +
                         ",\"bottom\":" + kNumber + "\\}");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), entry); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    buttons[Unescape(m[1].str())] = {std::stod(m[2].str()), std::stod(m[3].str()), std::stod(m[4].str()),
                                     std::stod(m[5].str())};
  }
  return buttons;
}

struct Point {
  double x = 0;
  double y = 0;
};

// The eight corners of the office's box in window pixels; none without an office.
std::vector<Point> OfficeCorners(const std::string& json) {
  std::vector<Point> corners;
  const std::string section = Section(json, "corners");
  const std::regex entry("\\{\"x\":" + kNumber + ",\"y\":" + kNumber + "\\}");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), entry); it != std::sregex_iterator(); ++it) {
    corners.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
  }
  return corners;
}

// The request list's rows on screen, top first.
std::vector<std::string> ShownRows(const std::string& json) {
  std::vector<std::string> rows;
  const std::string section = Section(Section(json, "requestList"), "shown");
  const std::regex entry(kJsonString);
  for (auto it = std::sregex_iterator(section.begin(), section.end(), entry); it != std::sregex_iterator(); ++it) {
    rows.push_back(Unescape((*it)[1].str()));
  }
  return rows;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool HasLatinLetter(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// No text on screen speaks of advertisements or placeholders.
void ExpectNoAdvertisement(const std::string& json, const std::string& where) {
  for (const auto& [path, text] : Texts(json)) {
    for (const char* word : {"advert", "placeholder", "广告", "廣告"}) {
      EXPECT_EQ(Lower(text).find(word), std::string::npos) << where << ": " << path << " reads " << text;
    }
  }
}

// --- Runs ---------------------------------------------------------------------------------

class PlayerViewTest : public GameWindowTest {
 protected:
  // The fixture's seeded run, at a coarser fixed step (waits stay frame counts, and the game
  // covers its seconds in fewer frames) with the player's language stored, and these values
  // tuned on top.
  std::vector<std::string> Args(const fs::path& script, int language, const std::vector<std::string>& tuned,
                                double step) {
    StoreLanguage(language);
    std::vector<std::string> args = GameArgs(script);
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--fixed-dt") args[i + 1] = std::to_string(step);
    }
    args.insert(args.end(), {"--width", "1280", "--height", "720"});
    for (const std::string& value : tuned) args.insert(args.end(), {"--set", value});
    return args;
  }

  std::string Dump(const std::string& name) const { return ReadFile(shots / name); }

  // Runs the script and expects it to finish cleanly.
  void Play(const std::string& text, int language, const std::vector<std::string>& tuned, double step = 0.05,
            const std::vector<std::string>& flags = {}) {
    std::vector<std::string> args = Args(WriteScript(text), language, tuned, step);
    args.insert(args.end(), flags.begin(), flags.end());
    run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }

  RunResult run;
};

// --- The whole office in every window ------------------------------------------------------

struct FramingCase {
  LanguageCase language;
  int officeSize;
};
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.language.name << "_Size" << c.officeSize; }

struct WindowSize {
  int width;
  int height;
};
constexpr WindowSize kWindows[] = {{1280, 720}, {800, 600}, {1920, 1080}};

class OfficeInEveryWindow : public PlayerViewTest, public ::testing::WithParamInterface<FramingCase> {};

// Panels of the HUD by path, with where they lie in the window.
std::map<std::string, Box> Panels(const std::string& json) {
  std::map<std::string, Box> panels;
  const std::string section = Section(json, "panels");
  const std::regex entry(kJsonString + ":\\{\"left\":" + kNumber + ",\"top\":" + kNumber + ",\"right\":" + kNumber +
                         ",\"bottom\":" + kNumber + "\\}");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), entry); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    panels[Unescape(m[1].str())] = {std::stod(m[2].str()), std::stod(m[3].str()), std::stod(m[4].str()),
                                    std::stod(m[5].str())};
  }
  return panels;
}

// From the first day, once the office stands and the first candidate waits, the office's box
// (floor and walls' tops) lies inside the window at 1280x720, 800x600 and 1920x1080, and no
// panel or button of the HUD, the candidate's panel included, lies over a corner.
TEST_P(OfficeInEveryWindow, ShowsAllOfItsCornersClearOfThePanels) {
  screen = "1920x1080x24";
  const int size = GetParam().officeSize;
  std::string script = "click @Canvas/play\n";
  // Each ring is laid a tenth of a second a cell, the largest one last; the first candidate
  // comes on the first day.
  script += "wait " + std::to_string(std::max(0.2 * size, 1.2) + 1.5) + "\n";
  for (const WindowSize& w : kWindows) {
    const std::string name = std::to_string(w.width) + "x" + std::to_string(w.height);
    script += "window " + std::to_string(w.width) + " " + std::to_string(w.height) + "\nwait 0.5\n";
    script += "dump " + name + ".json\nscreenshot " + name + ".png\nwait 0.1\n";
  }
  script += "check-glyphs glyphs.json\nquit\n";
  // One candidate and no bills while the office is looked at.
  Play(script, GetParam().language.language,
       {"GameStats.OfficeInitialSize=" + std::to_string(size), "OfficeStats.officeDailyCost=[0]",
        "EmployeeCVGenerationStats.DaysBeforeFirstCV=1", "EmployeeCVGenerationStats.MinDaysForNextCV=100",
        "EmployeeCVGenerationStats.MaxDaysForNextCV=100"},
       // The coarsest step: a big office in a debug build draws slowly, and nothing here moves.
       0.1);

  for (const WindowSize& w : kWindows) {
    const std::string name = std::to_string(w.width) + "x" + std::to_string(w.height);
    const std::string json = Dump(name + ".json");
    const std::string where = name + " at size " + std::to_string(size);
    EXPECT_EQ(JsonInt(Section(json, "window"), "width"), w.width) << where;
    EXPECT_EQ(JsonInt(Section(json, "window"), "height"), w.height) << where;
    EXPECT_EQ(JsonInt(json, "officeSize"), size) << where;
    const std::vector<Point> corners = OfficeCorners(json);
    ASSERT_EQ(corners.size(), 8u) << where << ": " << json;
    std::map<std::string, Box> covers = Buttons(json);
    const std::map<std::string, Box> panels = Panels(json);
    EXPECT_EQ(panels.count("Canvas/cv"), 1u) << where << ": the candidate waits: " << json;
    covers.insert(panels.begin(), panels.end());
    for (const Point& p : corners) {
      EXPECT_GE(p.x, 0.0) << where;
      EXPECT_LE(p.x, w.width) << where;
      EXPECT_GE(p.y, 0.0) << where;
      EXPECT_LE(p.y, w.height) << where;
      for (const auto& [path, box] : covers) {
        EXPECT_FALSE(box.Contains(p.x, p.y))
            << where << ": " << path << " " << box << " covers the corner at " << p.x << ", " << p.y;
      }
    }
    ExpectRealPicture(shots / (name + ".png"), w.width, w.height);
  }
  EXPECT_EQ(JsonInt(ReadFile(shots / "glyphs.json"), "missing"), 0) << ReadFile(shots / "glyphs.json");
}

std::vector<FramingCase> FramingCases() {
  std::vector<FramingCase> cases;
  for (const LanguageCase& language : kLanguages) {
    for (const int size : {3, 5, 10, 30}) cases.push_back({language, size});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, OfficeInEveryWindow, ::testing::ValuesIn(FramingCases()),
                         [](const ::testing::TestParamInfo<FramingCase>& info) {
                           return std::string(info.param.language.name) + "_Size" +
                                  std::to_string(info.param.officeSize);
                         });

// --- Every request reached through the list ------------------------------------------------

class RequestsThroughTheList : public PlayerViewTest, public ::testing::WithParamInterface<LanguageCase> {};

// Five employees hired one a day ask within a few seconds of each other, long before any
// request runs out: on a 720-pixel window the list shows the rows it holds and says how many
// more wait; the arrow brings the last one on, and every one is answered by a click on its
// row. A raise reads as money, "$" and the amount.
TEST_P(RequestsThroughTheList, FiveAtSizeSixAreAllAnsweredOnA720PixelWindow) {
  const int language = GetParam().language;
  std::string script = "click @Canvas/play\nwait 1.2\n";
  for (int hire = 1; hire <= 5; ++hire) script += "click @Canvas/cv/accept\nwait 1\n";
  script +=
      "dump hired.json\n"
      "wait 16\n"
      "dump waiting.json\n"
      "screenshot waiting.png\n"
      "check-glyphs waiting-glyphs.json\n"
      "wait 0.1\n"
      "click @Canvas/right/moreBelow\n"
      "wait 0.5\n"
      "dump scrolled.json\n"
      "screenshot scrolled.png\n"
      "wait 0.1\n";
  // The bottom row first (the one the arrow brought on), then from the top.
  const char* answers[] = {"click-row 4 accept", "click-row 1 accept", "click-row 1 accept", "click-row 1 accept",
                           "click-row 1 accept"};
  for (int i = 0; i < 5; ++i) {
    script += std::string(answers[i]) + "\nwait 0.5\ndump answered" + std::to_string(i + 1) + ".json\n";
    if (i == 0) script += "screenshot answered1.png\nwait 0.1\n";
  }
  script += "quit\n";
  Play(script, language,
       {"GameStats.OfficeInitialSize=6", "GameStats.InitialMoney=1000", "OfficeStats.officeDailyCost=[0]",
        "EmployeeCVGenerationStats.DaysBeforeFirstCV=0", "EmployeeCVGenerationStats.MinDaysForNextCV=0",
        "EmployeeCVGenerationStats.MaxDaysForNextCV=0", "EmployeeAIStats.minRequestTime=15",
        "EmployeeAIStats.maxRequestTime=15", "EmployeeAIStats.minProcrastinateTime=500",
        "EmployeeAIStats.maxProcrastinateTime=500"});

  EXPECT_EQ(JsonInt(Dump("hired.json"), "employees"), 5) << Dump("hired.json");

  const std::string waiting = Dump("waiting.json");
  const std::string list = Section(waiting, "requestList");
  ASSERT_EQ(JsonInt(list, "waiting"), 5) << list;
  const long long rows = JsonInt(list, "rows").value_or(0);
  // A 720-pixel window holds a few rows, fewer than five: the rest are one click away.
  EXPECT_GE(rows, 3) << list;
  EXPECT_LT(rows, 5) << list;
  const std::vector<std::string> shown = ShownRows(waiting);
  EXPECT_EQ(static_cast<long long>(shown.size()), rows) << list;
  const std::map<std::string, std::string> texts = Texts(waiting);
  std::string more = languages::getText(language, "moreRequests");
  more.replace(more.find("{0}"), 3, std::to_string(5 - rows));
  EXPECT_EQ(texts.count("Canvas/right/moreBelow/Text") ? texts.at("Canvas/right/moreBelow/Text") : "", more);
  const std::map<std::string, Box> buttons = Buttons(waiting);
  for (const std::string& row : shown) {
    ASSERT_TRUE(buttons.count(row + "/bg/accept")) << row << " has no pressable accept button: " << waiting;
    const Box& accept = buttons.at(row + "/bg/accept");
    EXPECT_GE(accept.left, 0.0) << row << " " << accept;
    EXPECT_LE(accept.right, 1280.0) << row << " " << accept;
    EXPECT_GE(accept.top, 0.0) << row << " " << accept;
    EXPECT_LE(accept.bottom, 720.0) << row << " " << accept;
  }
  // Raises read as money in the list, "$" and the amount, as over the employees' heads.
  int raises = 0;
  for (const auto& [path, text] : texts) {
    if (path.find("/showUnified/") == std::string::npos || !EndsWith(path, "/payRaise/Text")) continue;
    ++raises;
    EXPECT_TRUE(std::regex_match(text, std::regex("\\$[0-9]+"))) << path << " reads " << text;
  }
  EXPECT_GE(raises, 1) << "no raise among the rows: " << waiting;
  EXPECT_EQ(JsonInt(ReadFile(shots / "waiting-glyphs.json"), "missing"), 0);

  // The arrow shows the last request in the bottom row.
  const std::string scrolled = Dump("scrolled.json");
  EXPECT_EQ(JsonInt(Section(scrolled, "requestList"), "first"), 5 - rows) << scrolled;
  const std::vector<std::string> after = ShownRows(scrolled);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), after.back()), shown.end())
      << after.back() << " was on screen before the scroll";

  // Each click answered one request; none ran out meanwhile.
  for (int i = 1; i <= 5; ++i) {
    const std::string json = Dump("answered" + std::to_string(i) + ".json");
    EXPECT_EQ(JsonInt(Section(json, "requestList"), "waiting"), 5 - i) << json;
    EXPECT_EQ(JsonInt(json, "employees"), 5) << json;
  }
  for (const char* png : {"waiting.png", "scrolled.png", "answered1.png"}) ExpectRealPicture(shots / png, 1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Languages, RequestsThroughTheList, ::testing::ValuesIn(kLanguages), LanguageName);

// --- Head buttons big enough to press ------------------------------------------------------

class HeadButtons : public PlayerViewTest, public ::testing::WithParamInterface<LanguageCase> {};

// At size 12 the office is drawn small, but the back-to-work button over a slacker's head
// stays at least 24 pixels wide and high in every window, and a click on it sends them back.
TEST_P(HeadButtons, BackToWorkAtSizeTwelveIsAtLeast24PixelsInEveryWindow) {
  screen = "1920x1080x24";
  std::string script = "click @Canvas/play\nwait 1.2\n";
  for (int hire = 1; hire <= 3; ++hire) script += "click @Canvas/cv/accept\nwait 1\n";
  script += "wait 8\n";
  for (const WindowSize& w : kWindows) {
    const std::string name = std::to_string(w.width) + "x" + std::to_string(w.height);
    script += "window " + std::to_string(w.width) + " " + std::to_string(w.height) + "\nwait 0.3\n";
    script += "dump " + name + ".json\nscreenshot " + name + ".png\nwait 0.1\n";
  }
  script += "click @employeeUI1/canvas/forceWork\nwait 0.3\ndump back.json\nquit\n";
  Play(script, GetParam().language,
       {"GameStats.OfficeInitialSize=12", "GameStats.InitialMoney=2000", "OfficeStats.officeDailyCost=[0]",
        "EmployeeCVGenerationStats.DaysBeforeFirstCV=0", "EmployeeCVGenerationStats.MinDaysForNextCV=0",
        "EmployeeCVGenerationStats.MaxDaysForNextCV=0", "EmployeeAIStats.minRequestTime=500",
        "EmployeeAIStats.maxRequestTime=500", "EmployeeAIStats.minProcrastinateTime=2",
        "EmployeeAIStats.maxProcrastinateTime=2"});

  for (const WindowSize& w : kWindows) {
    const std::string name = std::to_string(w.width) + "x" + std::to_string(w.height);
    const std::string json = Dump(name + ".json");
    EXPECT_EQ(JsonInt(json, "officeSize"), 12) << json;
    int found = 0;
    for (const auto& [path, box] : Buttons(json)) {
      if (path.rfind("employeeUI", 0) != 0 || !EndsWith(path, "/forceWork")) continue;
      ++found;
      EXPECT_GE(box.width(), 24.0) << name << ": " << path << " " << box;
      EXPECT_GE(box.height(), 24.0) << name << ": " << path << " " << box;
      EXPECT_TRUE(box.left >= 0 && box.right <= w.width && box.top >= 0 && box.bottom <= w.height)
          << name << ": " << path << " " << box;
    }
    // The hires slack off one after the other; the last may still be on its way to the sofa.
    EXPECT_GE(found, 2) << name << ": " << json;
    ExpectRealPicture(shots / (name + ".png"), w.width, w.height);
  }
  const std::map<std::string, Box> after = Buttons(Dump("back.json"));
  EXPECT_EQ(after.count("employeeUI1/canvas/forceWork"), 0u) << "the button stays after its click";
  EXPECT_EQ(after.count("employeeUI2/canvas/forceWork"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Languages, HeadButtons, ::testing::ValuesIn(kLanguages), LanguageName);

// --- The scream of a jump ------------------------------------------------------------------

class WindowJump : public PlayerViewTest, public ::testing::WithParamInterface<LanguageCase> {};

// A staffed office whose requests all run out: the unhappy leave, some through a window. The
// "AHH!" over a jumper stays on screen for at least 0.3 s, seen frame by frame.
TEST_P(WindowJump, TheScreamShowsForAtLeastAThirdOfASecond) {
  constexpr double kStep = 0.05;
  constexpr int kFrames = 100;  // from 3.5 s to 8.5 s of the game, one dump a frame
  std::string script = "click @Canvas/play\nwait 3.5\n";
  for (int i = 0; i < kFrames; ++i) {
    script += "dump f" + std::to_string(i) + ".json\n";
    if (i % 5 == 0) script += "screenshot f" + std::to_string(i) + ".png\n";
    script += "wait " + std::to_string(kStep) + "\n";
  }
  script += "quit\n";
  Play(script, GetParam().language,
       {"GameStats.OfficeInitialSize=4", "GameStats.DayDurationInSeconds=600", "EmployeeAIStats.minRequestTime=1",
        "EmployeeAIStats.maxRequestTime=1", "EmployeeAIStats.requestDeniedHappiness=1"},
       kStep, {"--staffed"});

  // Each scream seen whole (it came and went inside the frames looked at), in frames.
  std::map<std::string, int> since;  // the screams on screen, from their first frame
  std::vector<std::pair<std::string, int>> screams;
  int screamingShots = 0;
  for (int i = 0; i < kFrames; ++i) {
    std::set<std::string> screaming;
    for (const auto& [path, text] : Texts(Dump("f" + std::to_string(i) + ".json"))) {
      if (EndsWith(path, "/ahh/Text") && text == "AHH!") screaming.insert(path);
    }
    if (i % 5 == 0 && !screaming.empty()) {
      ++screamingShots;
      ExpectRealPicture(shots / ("f" + std::to_string(i) + ".png"), 1280, 720);
    }
    for (auto it = since.begin(); it != since.end();) {
      if (screaming.count(it->first) != 0) {
        ++it;
        continue;
      }
      if (it->second > 0) screams.emplace_back(it->first, i - it->second);
      it = since.erase(it);
    }
    for (const std::string& path : screaming) {
      // One already screaming at the first frame began before it: not seen whole.
      if (since.count(path) == 0) since[path] = i == 0 ? -1 : i;
    }
  }
  ASSERT_FALSE(screams.empty()) << "no scream came and went: " << run.err;
  for (const auto& [path, frames] : screams) {
    EXPECT_GE(frames * kStep, 0.3 - 1e-6) << path << " screams for " << frames << " frames";
  }
  EXPECT_GE(screamingShots, 1) << "no screenshot caught a scream";
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowJump, ::testing::ValuesIn(kLanguages), LanguageName);

// --- Texts, the unlock moment, and no advertisement ----------------------------------------

class TextsAndHost : public PlayerViewTest, public ::testing::WithParamInterface<LanguageCase> {};

// The menu, the how-to-play panel, the game, the unlock moment and the game-over panel read
// in the player's language (traditional characters where the player reads them: 遊戲, 工作強度,
// 後); the unlock moment names what was unlocked and what it does; after the lost game the
// interstitial is only logged, and nothing on screen speaks of advertisements.
TEST_P(TextsAndHost, ReadRightFromTheMenuToTheLostGameWithNoInterstitial) {
  const int language = GetParam().language;
  const auto say = [language](const char* key) { return languages::getText(language, key); };
  const std::string script =
      "wait 0.3\n"
      "dump menu.json\n"
      "click @Canvas/howToPlay\n"
      "wait 0.3\n"
      "dump how-to-play.json\n"
      "screenshot how-to-play.png\n"
      "wait 0.1\n"
      "key Escape\n"
      "wait 0.2\n"
      "click @Canvas/play\n"
      "wait 0.5\n"
      "dump game.json\n"
      "click @Canvas/topButton\n"
      "wait 1.5\n"
      "dump instructions.json\n"
      "click \"" +
      say("unlock") +
      "\"\n"
      "wait 0.5\n"
      "dump moment.json\n"
      "screenshot unlock-moment.png\n"
      "check-glyphs moment-glyphs.json\n"
      "wait 1.5\n"
      "dump unlocked.json\n"
      "screenshot unlocked.png\n"
      "wait 5\n"
      "dump game-over.json\n"
      "screenshot game-over.png\n"
      "check-glyphs game-over-glyphs.json\n"
      "wait 1\n"
      "dump after.json\n"
      "quit\n";
  // Deep in debt from the first day: the game is lost a few days after the unlock.
  Play(script, language,
       {"GameStats.OfficeInitialSize=5", "GameStats.InitialMoney=0", "OfficeStats.officeDailyCost=[1000]"});

  struct Shown {
    const char* dump;
    const char* key;
  };
  const Shown shown[] = {
      {"menu.json", "play"},         {"how-to-play.json", "how5"},       {"game.json", "intensity"},
      {"moment.json", "unlocked"},   {"moment.json", "unlockIntensity"}, {"unlocked.json", "intensity"},
      {"game-over.json", "gameover"}};
  for (const Shown& s : shown) {
    const std::map<std::string, std::string> texts = Texts(Dump(s.dump));
    const std::string wanted = say(s.key);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.second == wanted; }))
        << s.dump << " does not show " << s.key << " (" << wanted << "): " << Dump(s.dump);
  }
  // The moment's card names the group on one line.
  std::string group = say("intensity");
  std::replace(group.begin(), group.end(), '\n', ' ');
  const std::map<std::string, std::string> moment = Texts(Dump("moment.json"));
  EXPECT_EQ(moment.count("UnlockMoment/card/group") ? moment.at("UnlockMoment/card/group") : "", group);
  if (language != languages::EN) {
    for (const auto& [path, text] : moment) {
      if (path.rfind("UnlockMoment/", 0) == 0) {
        EXPECT_FALSE(HasLatinLetter(text)) << path << " reads " << text;
      }
    }
  }
  if (language == languages::TW) {
    // The traditional table's own characters, never the simplified ones.
    EXPECT_NE(say("play").find("遊戲"), std::string::npos);
    EXPECT_NE(say("gameover").find("遊戲"), std::string::npos);
    EXPECT_EQ(say("intensity"), "工作強度");
    EXPECT_NE(say("how5").find("後"), std::string::npos);
    for (const char* dump : {"menu.json", "how-to-play.json", "game.json", "unlocked.json", "game-over.json"}) {
      for (const auto& [path, text] : Texts(Dump(dump))) {
        for (const char* simplified : {"游戲", "工作强度", "后"}) {
          EXPECT_EQ(text.find(simplified), std::string::npos) << dump << ": " << path << " reads " << text;
        }
      }
    }
  }
  EXPECT_NE(run.err.find("showVideo(\"VexaSDK\", \"SDKCallBack\", \"C\")"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("host: rewarded video (group C) watched; VexaSDK.SDKCallBack sent"), std::string::npos)
      << run.err;
  EXPECT_NE(Section(Dump("unlocked.json"), "activePanels").find("\"topGameobject\""), std::string::npos);
  EXPECT_EQ(Dump("unlocked.json").find("\"UnlockMoment/"), std::string::npos) << "the moment stays";

  // The lost game asks for an interstitial; the desktop logs it and shows nothing of it.
  EXPECT_NE(run.err.find("showInsert(\"M\")"), std::string::npos) << run.err;
  for (const char* dump : {"game-over.json", "after.json"}) {
    const std::string json = Dump(dump);
    EXPECT_NE(Section(json, "activePanels").find("\"gameOver\""), std::string::npos) << dump << ": " << json;
    EXPECT_EQ(json.find("\"UnlockMoment"), std::string::npos) << dump << ": " << json;
  }
  for (const char* dump : {"menu.json", "how-to-play.json", "game.json", "instructions.json", "moment.json",
                           "unlocked.json", "game-over.json", "after.json"}) {
    ExpectNoAdvertisement(Dump(dump), dump);
  }
  for (const char* glyphs : {"moment-glyphs.json", "game-over-glyphs.json"}) {
    EXPECT_EQ(JsonInt(ReadFile(shots / glyphs), "missing"), 0) << ReadFile(shots / glyphs);
  }
  for (const char* png : {"how-to-play.png", "unlock-moment.png", "unlocked.png", "game-over.png"}) {
    ExpectRealPicture(shots / png, 1280, 720);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsAndHost, ::testing::ValuesIn(kLanguages), LanguageName);

}  // namespace
