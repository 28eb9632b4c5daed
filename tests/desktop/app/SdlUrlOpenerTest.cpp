/*
 * Checks which addresses an SdlUrlOpener hands to its launcher and how the launcher's result comes
 * back. The launcher is passed in as a function, so a test can record the calls or make them fail
 * without opening a browser.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desktop/app/SdlUrlOpener.h"

namespace cubiklo::desktop {
namespace {

struct UrlCase {
  const char* url;
  bool allowed;
};

class SdlUrlOpenerCase : public ::testing::TestWithParam<UrlCase> {};

TEST_P(SdlUrlOpenerCase, OpensOnlyWebAddresses) {
  std::vector<std::string> launched;
  SdlUrlOpener opener([&](const std::string& url) {
    launched.push_back(url);
    // Zero means success and a negative value failure, as with SDL_OpenURL. With a launcher that
    // succeeds, a false from Open can come only from the address check.
    return 0;
  });
  const UrlCase& c = GetParam();
  EXPECT_EQ(SdlUrlOpener::IsAllowed(c.url), c.allowed);
  EXPECT_EQ(opener.Open(c.url), c.allowed);
  // A refused address never reaches the system.
  EXPECT_EQ(launched.size(), c.allowed ? 1u : 0u);
}

// The scheme matches in either letter case, a host must follow it, and blanks or newlines refuse
// the address.
INSTANTIATE_TEST_SUITE_P(
    Urls, SdlUrlOpenerCase,
    ::testing::Values(UrlCase{"https://twitter.com/intent/tweet?text=I%20lasted%2012%20days", true},
                      UrlCase{"HTTPS://example.org", true}, UrlCase{"https://example.org/", true},
                      UrlCase{"http://example.org", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.org", false},
                      UrlCase{"https://", false}, UrlCase{"https:///path", false},
                      UrlCase{"https://exa mple.org", false}, UrlCase{"https://example.org/\nrm -rf", false},
                      UrlCase{" https://example.org", false}, UrlCase{"", false}));

TEST(SdlUrlOpener, ReportsWhenTheSystemCannotOpen) {
  SdlUrlOpener opener([](const std::string&) { return -1; });
  EXPECT_FALSE(opener.Open("https://example.org"));
}

}  // namespace
}  // namespace cubiklo::desktop
