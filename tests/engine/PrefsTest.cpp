/*
 * Puts a prepared file or obstacle into a fresh folder, constructs a FilePrefs on it, and compares
 * the loaded values, the folder's contents and the exact warning text. Loading, and the keeping
 * aside of a damaged file, happen in the constructor, so a test must finish writing the file
 * before it makes the FilePrefs. PrefsTest owns the folder and routes warnings into a list that
 * the tests read and clear. The parameterised suites derive from it and run one body over tables
 * of damaged texts, things standing in the file's place, and failing disks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/PrefsDisk.h"
#include "engine/PrefsText.h"
#include "support/ScratchDisk.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A file that is missing or cannot be opened gives "", the same as an empty file, so tests that
// need to tell the two apart look at Listing too.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Binary mode puts the bytes down exactly, including the \0 some cases contain. The stream flushes
// and closes when it goes out of scope, so a FilePrefs made after the call reads the full text.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every file in the folder by name, "name/" for a directory, "name@" for a symlink.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // The symlink check has to come first: is_directory() follows links, so a link to a directory
    // would otherwise be listed with "/" instead of "@".
    if (entry.is_symlink()) {
      name += "@";
    } else if (entry.is_directory()) {
      name += "/";
    }
    names.push_back(name);
  }
  // directory_iterator gives entries in no set order; sorting lets tests compare against a literal
  // list, which must itself be written in sorted order.
  std::sort(names.begin(), names.end());
  return names;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("cubiklo-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The name of a parameterised test contains a slash ("Test/Case"), so the path can be two
    // levels deep and needs create_directories.
    fs::create_directories(dir);
    file = dir / "prefs.txt";
    // The sink captures this fixture, so TearDown must put the previous one back before the
    // fixture is destroyed.
    previous = SetLogSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    SetLogSink(previous);
    fs::remove_all(dir);
  }
  // The one warning logged since the last call ("" when none; a failure when several).
  std::string TheWarning() {
    // A soft check: with several warnings the test is marked failed, yet the first one is still
    // returned and the list is cleared.
    EXPECT_LE(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    std::string only = warnings.empty() ? std::string() : warnings.front();
    warnings.clear();
    return only;
  }
  fs::path dir;
  fs::path file;
  std::vector<std::string> warnings;
  LogSink previous;
};

// The inner block destroys the first FilePrefs before the second is made, so the values read by
// the second can only have come from the disk.
TEST_F(PrefsTest, ValuesSurviveARestart) {
  {
    FilePrefs prefs(file);
    EXPECT_EQ(prefs.GetInt("_best", -1), -1);
    EXPECT_TRUE(prefs.SetInt("_best", 42));
    EXPECT_TRUE(prefs.SetInt("currentLanguage", 2));
  }
  FilePrefs again(file);
  EXPECT_EQ(again.GetInt("_best"), 42);
  EXPECT_EQ(again.GetInt("currentLanguage"), 2);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"prefs.txt"}) << "a save leaves no temporary file";
}

// One damaged text and what must come of it. The warning stops at "kept it as ", because the path
// and the ending depend on the run and on how many values were kept; the test body adds them.
struct DamageCase {
  const char* name;
  std::string text;
  PrefsValues kept;     // what loads: every good line
  const char* warning;  // after "prefs: FILE"
};

class PrefsDamage : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

// Only the bad lines fall back; the file as it was is kept aside, and the good settings are
// saved again at once (nothing is saved when there were none).
TEST_P(PrefsDamage, KeepsEveryGoodLineAndTheFileAside) {
  const DamageCase& c = GetParam();
  WriteFile(file, c.text);
  const FilePrefs prefs(file);
  EXPECT_EQ(prefs.values(), c.kept);
  // For CutShort, which keeps one value, the message ends "; kept it as DIR/prefs.txt.damaged-1,
  // kept its 1 good settings and using defaults for the rest". With nothing kept it ends " and
  // using defaults".
  EXPECT_EQ(TheWarning(), "prefs: " + file.string() + c.warning + dir.string() + "/prefs.txt.damaged-1" +
                              (c.kept.empty() ? " and using defaults"
                                              : ", kept its " + std::to_string(c.kept.size()) +
                                                    " good settings and using defaults for the rest"));
  EXPECT_EQ(ReadFile(dir / "prefs.txt.damaged-1"), c.text) << "the kept copy is the file as it was";
  if (c.kept.empty()) {
    // The damaged file was moved, not copied, and no new prefs.txt is written until a setting
    // changes.
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"prefs.txt.damaged-1"});
  } else {
    EXPECT_EQ(ReadFile(file), PrefsText::Serialize(c.kept));
  }
  // Once the damaged file is out of the way, later changes can be saved as usual.
  EXPECT_TRUE(prefs.saving());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamage,
    ::testing::Values(
        DamageCase{"Garbage",
                   "garbage",
                   {},
                   " is damaged (line 1 ('garbage'): the file ends inside its first line); kept it as "},
        DamageCase{"NotAPrefsFile",
                   "<html>\n<body>\n",
                   {},
                   " is damaged (line 1 ('<html>'): not the header '# cubiklo prefs 1', line 2 ('<body>'): not "
                   "KEY=VALUE); kept it as "},
        DamageCase{"Empty", "", {}, " is damaged (the file is empty); kept it as "},
        DamageCase{"BestBeyond32Bits",
                   "# cubiklo prefs 1\n_best=99999999999\ncurrentLanguage=1\nwindow.width=800\n",
                   {{"currentLanguage", 1}, {"window.width", 800}},
                   " has damaged lines (line 2 ('_best=99999999999'): beyond the 32-bit range); kept it as "},
        DamageCase{"CutShort",
                   "# cubiklo prefs 1\ncurrentLanguage=2\n_best=12",
                   {{"currentLanguage", 2}},
                   " has damaged lines (line 3 ('_best=12'): cut short (no newline at the end)); kept it as "},
        DamageCase{"NotANumber",
                   "# cubiklo prefs 1\n_best=twelve\nui.scale=150\n",
                   {{"ui.scale", 150}},
                   " has damaged lines (line 2 ('_best=twelve'): not a whole number); kept it as "},
        DamageCase{"BadKeyAndRepeatedKey",
                   "# cubiklo prefs 1\nbad key=1\n_best=1\n_best=2\n",
                   {{"_best", 1}},
                   " has damaged lines (line 2 ('bad key=1'): not a valid key, line 4 ('_best=2'): repeats an earlier "
                   "key); kept it as "},
        DamageCase{"ControlCharactersAreEscaped",
                   "# cubiklo prefs 1\n_best=1\0\n\x1b[2J=3\n"s,
                   {},
                   " is damaged (line 2 ('_best=1\\x00'): not a whole number, line 3 ('\\x1B[2J=3'): not a valid "
                   "key); kept it as "},
        DamageCase{"ManyBadLinesAreCounted",
                   "# cubiklo prefs 1\na\nb\nc\nd\ne\nok=1\n",
                   {{"ok", 1}},
                   " has damaged lines (line 2 ('a'): not KEY=VALUE, line 3 ('b'): not KEY=VALUE, line 4 ('c'): not "
                   "KEY=VALUE and 2 more); kept it as "},
        DamageCase{"NoHeader",
                   "_best=5\n",
                   {{"_best", 5}},
                   " has damaged lines (line 1 ('_best=5'): not the header '# cubiklo prefs 1'); kept it as "}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(PrefsTest, AFileBeyondTheSizeCapIsKeptAsideUnread) {
  // The run of '#' alone is as long as the cap, so the header and the newline push the file past
  // it. The warning gives the size as the reason and quotes no line.
  WriteFile(file, "# cubiklo prefs 1\n" + std::string(FilePrefs::kMaxFileBytes, '#') + "\n");
  const FilePrefs prefs(file);
  EXPECT_TRUE(prefs.values().empty());
  EXPECT_EQ(TheWarning(), "prefs: " + file.string() +
                              " is damaged (it is larger than 64 KiB, more than such a file ever needs); kept it as " +
                              file.string() + ".damaged-1 and using defaults");
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"prefs.txt.damaged-1"});
}

// A second damage never replaces the copy kept of the first; a name taken by anything is
// skipped.
TEST_F(PrefsTest, KeptCopiesAreNumberedAndNeverReplaced) {
  // A directory occupies number 2, so the first damage goes to -1 and the second, finding -1 and
  // -2 taken, goes to -3.
  fs::create_directory(dir / "prefs.txt.damaged-2");
  WriteFile(file, "first");
  { const FilePrefs prefs(file); }
  WriteFile(file, "second");
  { const FilePrefs prefs(file); }
  EXPECT_EQ(ReadFile(dir / "prefs.txt.damaged-1"), "first");
  EXPECT_EQ(ReadFile(dir / "prefs.txt.damaged-3"), "second");
  EXPECT_EQ(Listing(dir),
            (std::vector<std::string>{"prefs.txt.damaged-1", "prefs.txt.damaged-2/", "prefs.txt.damaged-3"}));
  // Two loads have warned by now, so this looks at the latest entry; TheWarning() would fail on
  // more than one.
  EXPECT_NE(warnings.back().find("kept it as " + file.string() + ".damaged-3"), std::string::npos) << warnings.back();
}

// With every numbered name taken the file stays where it is, untouched by later saves.
TEST_F(PrefsTest, ADamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
  // Takes each name from 1 to kMaxKeptCopies, leaving nowhere to move the damaged file.
  for (int n = 1; n <= PrefsDisk::kMaxKeptCopies; ++n)
    fs::create_directory(dir / ("prefs.txt.damaged-" + std::to_string(n)));
  const std::string text = "# cubiklo prefs 1\n_best=x\ncurrentLanguage=2\n";
  WriteFile(file, text);
  FilePrefs prefs(file);
  EXPECT_EQ(TheWarning(), "prefs: " + file.string() +
                              " has damaged lines (line 2 ('_best=x'): not a whole number) and could not be kept aside "
                              "(the names prefs.txt.damaged-1 to -99 are all taken): it is left as it is, and "
                              "settings changed now last only this run");
  EXPECT_EQ(prefs.GetInt("currentLanguage"), 2) << "the good lines still count for this run";
  // SetInt returns false because nothing reached the disk, but the new value still holds in
  // memory, as the next line shows.
  EXPECT_FALSE(prefs.SetInt("_best", 7));
  EXPECT_EQ(prefs.GetInt("_best"), 7);
  EXPECT_EQ(TheWarning(), "") << "the warning already said so";
  EXPECT_EQ(ReadFile(file), text);
}

// Something other than a regular file at the path of prefs.txt. DIR in the warning stands for the
// test's folder, which is known only at run time, and `after` uses Listing's notation and order.
struct PlaceCase {
  const char* name;
  // Makes whatever stands in the file's place; `dir` is the folder.
  void (*make)(const fs::path& dir);
  const char* warning;  // after "prefs: DIR/prefs.txt"
  std::vector<std::string> after;
};

class PrefsInPlaceOfTheFile : public PrefsTest, public ::testing::WithParamInterface<PlaceCase> {};

// Whatever is not a settings file is named for what it is, never called damaged, and left
// alone: nothing is moved, nothing is written.
TEST_P(PrefsInPlaceOfTheFile, IsNamedAndLeftAlone) {
  const PlaceCase& c = GetParam();
  c.make(dir);
  FilePrefs prefs(file);
  // The failed save comes before the warning is read, so the check below also shows that it added
  // no second warning to the one from loading.
  EXPECT_FALSE(prefs.SetInt("_best", 3));
  std::string expected = std::string(c.warning);
  for (std::size_t at = expected.find("DIR"); at != std::string::npos; at = expected.find("DIR"))
    expected.replace(at, 3, dir.string());
  EXPECT_EQ(TheWarning(), "prefs: " + file.string() + expected);
  EXPECT_EQ(Listing(dir), c.after);
  EXPECT_FALSE(prefs.saving());
}

// A pipe is listed without a suffix because Listing marks only links and directories. Opening a
// pipe for reading blocks while it has no writer, so this case would hang if the loader simply
// opened whatever it found. The broken link's target must not appear in the folder either: saving
// may not create it through the link.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsInPlaceOfTheFile,
    ::testing::Values(
        PlaceCase{"Directory",
                  [](const fs::path& d) { fs::create_directory(d / "prefs.txt"); },
                  " is a directory, not a settings file; settings last only this run",
                  {"prefs.txt/"}},
        PlaceCase{"SymlinkToADirectory",
                  [](const fs::path& d) {
                    fs::create_directory(d / "elsewhere");
                    fs::create_directory_symlink(d / "elsewhere", d / "prefs.txt");
                  },
                  " is a symlink to the directory DIR/elsewhere, not to a settings file; settings last only this run",
                  {"elsewhere/", "prefs.txt@"}},
        PlaceCase{"BrokenSymlink",
                  [](const fs::path& d) { fs::create_symlink(d / "gone.txt", d / "prefs.txt"); },
                  " is a symlink that leads nowhere (No such file or directory); settings last only this run",
                  {"prefs.txt@"}},
        PlaceCase{"Pipe",
                  [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "prefs.txt").c_str(), 0644), 0); },
                  " is a device, pipe or socket, not a settings file; settings last only this run",
                  {"prefs.txt"}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// A symlink to a good file is followed: the file is read and saved where it really is, and
// the link stays a link.
TEST_F(PrefsTest, ASymlinkToAGoodFileIsFollowedAndKept) {
  // The target has another folder and another name than the link, so a save that wrote beside the
  // link instead of at the target would show.
  fs::create_directory(dir / "real");
  WriteFile(dir / "real" / "settings.txt", "# cubiklo prefs 1\ncurrentLanguage=2\n");
  fs::create_symlink(dir / "real" / "settings.txt", file);
  FilePrefs prefs(file);
  EXPECT_EQ(prefs.GetInt("currentLanguage"), 2);
  EXPECT_TRUE(prefs.SetInt("_best", 9));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // Renaming a finished temporary file onto the link's own path would replace the link with a
  // regular file; this check catches that.
  EXPECT_TRUE(fs::is_symlink(file));
  // Keys are written in sorted order, so the new _best comes before currentLanguage.
  EXPECT_EQ(ReadFile(dir / "real" / "settings.txt"), "# cubiklo prefs 1\n_best=9\ncurrentLanguage=2\n");
  EXPECT_EQ(Listing(dir / "real"), std::vector<std::string>{"settings.txt"});
}

// Temporary files of writes that can never finish go at the next start; one of a game that
// may still be writing stays.
TEST_F(PrefsTest, StaleTemporaryFilesAreRemovedAtTheNextStart) {
  // Yields the id of a process that has ended. The waitpid matters: until it is reaped, an ended
  // child still holds its id and would look alive. _exit keeps the child from running the test
  // program's exit handlers.
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  WriteFile(PrefsDisk::TempName(file, gone, 3), "# cubiklo prefs 1\n_best=");
  // The parent process is still running, so its temporary file may belong to a write in progress
  // and has to stay.
  WriteFile(PrefsDisk::TempName(file, ::getppid(), 0), "# cubiklo prefs 1\n");
  WriteFile(dir / "prefs.txt.tmp", "from an older version");
  // This name carries no process id to check, so the file is dated back an hour to make it old.
  fs::last_write_time(dir / "prefs.txt.tmp", fs::file_time_type::clock::now() - std::chrono::hours(1));
  // Resembles a temporary file but does not start with prefs.txt, so the cleanup must pass it
  // over.
  WriteFile(dir / "other.tmp.1.1", "not ours");
  const FilePrefs prefs(file);
  EXPECT_EQ(Listing(dir),
            (std::vector<std::string>{"other.tmp.1.1", PrefsDisk::TempName(file, ::getppid(), 0).filename().string()}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsTest, ParseAcceptsWhatSerializeWrites) {
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would have a wider type and be refused inside the braces.
  const PrefsValues values{{"_best", -3}, {"currentLanguage", 0}, {"window.width", 1280}, {"x", -2147483647 - 1}};
  const PrefsReading parsed = PrefsText::Parse(PrefsText::Serialize(values));
  EXPECT_FALSE(parsed.damaged()) << parsed.Summary();
  EXPECT_EQ(parsed.values, values);
}

TEST_F(PrefsTest, InvalidKeysAreRefused) {
  MemoryPrefs prefs;
  // In a KEY=VALUE line "a=b" would be split at the wrong place and a line break would end the
  // line early, so such keys could not be read back.
  for (const char* key : {"", "a=b", "line\nbreak", "space key"}) {
    EXPECT_FALSE(prefs.SetInt(key, 1)) << key;
  }
  // Unlike a failed save, a refused key leaves nothing in memory.
  EXPECT_TRUE(prefs.values().empty());
}

struct TroubleCase {
  const char* name;
  testsupport::DiskTrouble trouble;
  const char* onDisk;   // the file before (and, since nothing may be lost, after)
  const char* warning;  // the only warning of the run; FILE stands for the file's path
};

class PrefsOnATroubledDisk : public PrefsTest, public ::testing::WithParamInterface<TroubleCase> {};

// The real reason, once per run however many saves fail, and the file as it was.
TEST_P(PrefsOnATroubledDisk, WarnsOnceWithTheRealReasonAndLosesNothing) {
  const TroubleCase& c = GetParam();
  // The troubled disk gets a folder of its own inside the fixture's, which itself stays writable
  // and can be removed afterwards.
  const fs::path disk = dir / "disk";
  const fs::path prefsFile = disk / "prefs.txt";
  // The body reports through the string it returns instead of EXPECT: empty means it passed, any
  // other text lists what went wrong. No result at all means the disk could not be set up, and the
  // test is skipped.
  const std::optional<std::string> failure = testsupport::OnTroubledDisk(
      disk, c.trouble, [&](const fs::path& d) { WriteFile(d / "prefs.txt", c.onDisk); },
      [&]() -> std::string {
        warnings.clear();
        FilePrefs prefs(prefsFile);
        std::string problems;
        // Three failing saves in a row show that the warning is not repeated.
        for (int value = 1; value <= 3; ++value) {
          if (prefs.SetInt("_best", value)) problems += "a save succeeded; ";
        }
        std::string expected = c.warning;
        // Each warning in the table must contain FILE, since replace() throws when find() comes
        // back with npos.
        expected.replace(expected.find("FILE"), 4, prefsFile.string());
        if (warnings.size() != 1 || warnings.front() != expected) {
          problems += "warnings: " + ::testing::PrintToString(warnings) + " instead of " + expected + "; ";
        }
        if (ReadFile(prefsFile) != c.onDisk) problems += "the file changed to " + ReadFile(prefsFile) + "; ";
        return problems;
      });
  if (!failure) GTEST_SKIP() << "no user namespaces here to mount a disk of the test's own";
  EXPECT_EQ(*failure, "");
}

// In the first two cases the file loads well and the first save triggers the warning. In
// ReadOnlyAndDamaged the warning already comes from loading, because the file cannot be moved
// aside, and the saves after it add none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsOnATroubledDisk,
    ::testing::Values(
        TroubleCase{"ReadOnly", testsupport::DiskTrouble::ReadOnly, "# cubiklo prefs 1\n_best=5\n",
                    "prefs: cannot save FILE: Read-only file system; changes made in this run may not be "
                    "kept"},
        TroubleCase{"Full", testsupport::DiskTrouble::Full, "# cubiklo prefs 1\n_best=5\n",
                    "prefs: cannot save FILE: No space left on device; changes made in this run may not "
                    "be kept"},
        TroubleCase{"ReadOnlyAndDamaged", testsupport::DiskTrouble::ReadOnly,
                    "# cubiklo prefs 1\n_best=5\nui.scale=lots\n",
                    "prefs: FILE has damaged lines (line 3 ('ui.scale=lots'): not a whole number) and could not be "
                    "kept aside (Read-only file system): it is left as it is, and settings changed now "
                    "last only this run"}),
    [](const ::testing::TestParamInfo<TroubleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
