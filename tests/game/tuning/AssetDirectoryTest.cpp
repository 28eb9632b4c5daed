/*
 * Checks where the data folder is looked for, using real folders under the system's temporary
 * directory. Each case writes its files, calls AssetDirectory::Find with an executable folder, an
 * environment value and an install folder, and compares the answer. Together the cases fix the
 * precedence: a non-empty environment value beats installed data, and data installed relative to
 * the executable beats the install folder. The last two tests use no scratch tree: one follows the
 * real build tree and the other reads the error text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/tuning/AssetDirectory.h"

namespace cubiklo {
namespace {

namespace fs = std::filesystem;

// A scratch tree of folders; each layout names the files to make (relative to the root)
// and what they hold. "@" in a file's text stands for the root.
struct File {
  std::string path;
  // Data files hold just "x", which is enough for the lookup to accept their folder.
  std::string text;
};

struct LookupCase {
  const char* name;
  std::vector<File> files;
  std::string executable;               // folder, relative to the root
  const char* environment;              // null: unset
  std::string install;                  // relative to the root; empty: none
  // nullopt means that the lookup must find nothing.
  std::optional<std::string> expected;  // relative to the root (absolute when it starts with /)
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class AssetLookup : public testing::TestWithParam<LookupCase> {
 protected:
  void SetUp() override {
    // The process id keeps runs side by side apart, and the test name does so for the cases. A
    // parameterized name holds a slash, as in "FindsTheFirstPlaceThatHoldsTheData/Installed", so
    // the root is a nested folder and needs create_directories.
    root_ = fs::temp_directory_path() / ("cubiklo-assets-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run is cleared first; a stale file
    // could change what is found.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Make(const File& file) const {
    const fs::path path = root_ / file.path;
    // An ofstream creates no folders, and would fail silently without its parent.
    fs::create_directories(path.parent_path());
    std::string text = file.text;
    // Puts the absolute root in place of each "@", since the root is known only at run time:
    // "@/checkout/assets" becomes the root followed by "/checkout/assets".
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
      text.replace(at, 1, root_.string());
    }
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // Find looks.
    std::ofstream(path) << text;
  }

  fs::path root_;
};

TEST_P(AssetLookup, FindsTheFirstPlaceThatHoldsTheData) {
  const LookupCase& c = GetParam();
  for (const File& file : c.files) Make(file);
  const fs::path executable = root_ / c.executable;
  // Many layouts put no file in the executable's folder, so it is made here.
  fs::create_directories(executable);
  // An empty name must stay an empty path: joined to the root it would name the root itself, which
  // is a real folder.
  const fs::path install = c.install.empty() ? fs::path{} : root_ / c.install;
  const std::optional<fs::path> found = AssetDirectory::Find(executable, c.environment, install);
  if (!c.expected) {
    EXPECT_FALSE(found) << *found;
    return;
  }
  ASSERT_TRUE(found);
  const fs::path expected = c.expected->front() == '/' ? fs::path(*c.expected) : root_ / *c.expected;
  // Both sides are normalized because a marker's path can still hold "..", and the temporary
  // directory may be a symbolic link. The weak form also accepts paths that do not exist, such as
  // /no/such/folder.
  EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(expected));
}

const File kInstalledData{"usr/share/cubiklo/tuning.toml", "x"};
const File kCheckoutData{"checkout/assets/tuning.toml", "x"};
// The first line counts from the marker's own folder: checkout/build/debug/../../assets is
// checkout/assets. No case creates the second line's folder, so a match must come from the first.
const File kRelativeMarker{"checkout/build/debug/cubiklo-source-assets", "../../assets\n@/elsewhere/assets\n"};
// Here the first line leads to gone/assets, which no case creates, so the lookup has to go on to
// the absolute second line.
const File kStaleRelativeMarker{"moved/build/cubiklo-source-assets", "../../gone/assets\n@/checkout/assets\n"};

// The marker is also searched for in parent folders: from checkout/build/debug/apps/sim it lies
// two levels up, in checkout/build/debug. A folder counts only when it holds tuning.toml, so the
// one with just readme.txt is skipped in favour of the install folder.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetLookup,
    testing::Values(LookupCase{"Installed", {kInstalledData}, "usr/bin", nullptr, "", "usr/share/cubiklo"},
                    LookupCase{"InstalledWinsOverTheInstallFolder",
                               {kInstalledData, {"opt/share/cubiklo/tuning.toml", "x"}},
                               "usr/bin",
                               nullptr,
                               "opt/share/cubiklo",
                               "usr/share/cubiklo"},
                    LookupCase{"EnvironmentWinsEvenWhenEmptyOfData",
                               {kInstalledData},
                               "usr/bin",
                               "/no/such/folder",
                               "",
                               "/no/such/folder"},
                    LookupCase{"EmptyEnvironmentIsUnset", {kInstalledData}, "usr/bin", "", "", "usr/share/cubiklo"},
                    LookupCase{"BuildTreeMarkerTwoLevelsUp",
                               {kCheckoutData, kRelativeMarker},
                               "checkout/build/debug/apps/sim",
                               nullptr,
                               "",
                               "checkout/assets"},
                    LookupCase{"MarkerBesideTheExecutable",
                               {kCheckoutData, kRelativeMarker},
                               "checkout/build/debug",
                               nullptr,
                               "",
                               "checkout/assets"},
                    LookupCase{"MovedBuildTreeFallsBackToTheAbsolutePath",
                               {kCheckoutData, kStaleRelativeMarker},
                               "moved/build/tests",
                               nullptr,
                               "",
                               "checkout/assets"},
                    LookupCase{"InstallFolderLast",
                               {{"opt/share/cubiklo/tuning.toml", "x"}},
                               "usr/bin",
                               nullptr,
                               "opt/share/cubiklo",
                               "opt/share/cubiklo"},
                    LookupCase{"FolderWithoutTheDataIsPassedOver",
                               {{"usr/share/cubiklo/readme.txt", "x"}, {"opt/share/cubiklo/tuning.toml", "x"}},
                               "usr/bin",
                               nullptr,
                               "opt/share/cubiklo",
                               "opt/share/cubiklo"},
                    LookupCase{"NothingAnywhere", {}, "usr/bin", nullptr, "opt/share/cubiklo", std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(AssetDirectory, ThisTestFindsTheCheckoutThroughTheBuildTree) {
  // Tests run from the build tree with no variable set: the marker leads to the checkout.
  const std::optional<fs::path> found = AssetDirectory::Find(AssetDirectory::ExecutableFolder(), nullptr, {});
  ASSERT_TRUE(found) << AssetDirectory::NotFoundMessage();
  EXPECT_TRUE(fs::is_regular_file(*found / "tuning.toml"));
}

TEST(AssetDirectory, NotFoundMessageNamesTheVariable) {
  EXPECT_NE(AssetDirectory::NotFoundMessage().find("CUBIKLO_ASSETS"), std::string::npos);
}

}  // namespace
}  // namespace cubiklo
