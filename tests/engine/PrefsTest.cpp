#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("cubiklo-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "prefs.txt";
    previous = SetLogSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    SetLogSink(previous);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  std::filesystem::path dir;
  std::filesystem::path file;
  std::vector<std::string> warnings;
  LogSink previous;
};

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
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.txt.tmp"));
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndDefaultsUsedWithOneWarning) {
  const std::string damaged[] = {
      "garbage",
      "# cubiklo prefs 1\n_best=12",             // cut short: no final newline
      "# cubiklo prefs 1\n_best=twelve\n",       // not a number
      "# cubiklo prefs 1\n_best=99999999999\n",  // out of range
      "# cubiklo prefs 1\nbad key=1\n",
      "# cubiklo prefs 1\n_best=1\n_best=2\n",  // duplicate
      "",
      std::string("# cubiklo prefs 1\n_best=1\0\n", 27),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    warnings.clear();
    std::filesystem::remove(dir / "prefs.txt.damaged");
    Write(text);
    FilePrefs prefs(file);
    EXPECT_EQ(prefs.GetInt("_best", -1), -1);
    EXPECT_EQ(warnings.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.txt.damaged"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the damaged file is moved, never rewritten in place";
  }
}

TEST_F(PrefsTest, ParseAcceptsWhatSerializeWrites) {
  const std::map<std::string, int, std::less<>> values{{"_best", -3}, {"currentLanguage", 0}, {"window.width", 1280}};
  std::map<std::string, int, std::less<>> parsed;
  ASSERT_TRUE(FilePrefs::Parse(FilePrefs::Serialize(values), parsed));
  EXPECT_EQ(parsed, values);
}

TEST_F(PrefsTest, InvalidKeysAreRefused) {
  MemoryPrefs prefs;
  for (const char* key : {"", "a=b", "line\nbreak", "space key"}) {
    EXPECT_FALSE(prefs.SetInt(key, 1)) << key;
  }
  EXPECT_TRUE(prefs.values().empty());
}

}  // namespace
}  // namespace engine
