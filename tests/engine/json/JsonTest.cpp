/*
 * Checks the exact text that the JSON writers produce. Quote, Float and Fixed turn one value into
 * text, while JsonObject and JsonArray join such pieces through chained calls and return the
 * result from str(). The text is compared whole, so a change in spacing, digit count or field
 * order fails a test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/json/Json.h"
#include "engine/json/JsonArray.h"
#include "engine/json/JsonObject.h"

namespace engine {
namespace {

TEST(JsonQuote, EscapesWhatJsonCannotHoldAsIs) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  const Case cases[] = {{"play", "\"play\""},    {"say \"hi\"", "\"say \\\"hi\\\"\""},
                        {"a\\b", "\"a\\\\b\""},  {"one\ntwo\tthree\r", "\"one\\ntwo\\tthree\\r\""},
                        {"\x01", "\"\\u0001\""}, {"\x1f", "\"\\u001f\""},
                        {"开始", "\"开始\""},    {"", "\"\""},
                        {"\x7f", "\"\x7f\""}};
  for (const Case& c : cases) EXPECT_EQ(json::Quote(c.text), c.quoted) << c.text;
}

// The length is given because a string_view made from the bare literal would end at the NUL and
// hold only "a".
TEST(JsonQuote, KeepsAnEmbeddedNulAsAnEscape) { EXPECT_EQ(json::Quote(std::string_view("a\0b", 3)), "\"a\\u0000b\""); }

// JSON has no number for infinity or NaN, so null is expected for them.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(JsonFloat, AlwaysReadsAsAFloat) {
  struct Case {
    double value;
    const char* text;
  };
  // Six significant digits are kept, so 1234567 becomes 1.23457e+06. Whole numbers gain .0, while
  // 1e-07 already reads as a float by its exponent.
  const Case cases[] = {{1.0, "1.0"},
                        {0.0, "0.0"},
                        {0.5, "0.5"},
                        {2.25, "2.25"},
                        {1e-7, "1e-07"},
                        {-3.0, "-3.0"},
                        {1234567.0, "1.23457e+06"},
                        {kInfinity, "null"},
                        {kNan, "null"}};
  for (const Case& c : cases) EXPECT_EQ(json::Float(c.value), c.text) << c.value;
}

TEST(JsonFixed, WritesExactlyTheAskedDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // 2.25 is an exact tie and goes to the even digit, 2.2; 0.0005 is stored slightly above the half
  // and goes up. A negative value rounded to zero keeps its sign.
  const Case cases[] = {{1.0, 3, "1.000"},      {0.0005, 3, "0.001"},   {2.25, 1, "2.2"},        {-0.4, 0, "-0"},
                        {12.5, 6, "12.500000"}, {kInfinity, 3, "null"}, {-kInfinity, 1, "null"}, {kNan, 3, "null"}};
  for (const Case& c : cases) EXPECT_EQ(json::Fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(JsonObject, KeepsFieldsInTheOrderTheyWereAdded) {
  // Num without a count writes three decimals, and Raw inserts its text without quotes.
  const JsonObject o = JsonObject()
                           .Int("seed", 7)
                           .Str("policy", "idle")
                           .Bool("lost", false)
                           .Null("lostOnDay")
                           .Num("t", 1.5)
                           .Num("rate", 2.25, 1)
                           .Float("scale", 1.0)
                           .Raw("list", "[1]");
  EXPECT_EQ(o.str(),
            "{\"seed\":7,\"policy\":\"idle\",\"lost\":false,\"lostOnDay\":null,\"t\":1.500,\"rate\":2.2,"
            "\"scale\":1.0,\"list\":[1]}");
}

TEST(JsonObject, QuotesItsKeys) { EXPECT_EQ(JsonObject().Int("a\"b", 1).str(), "{\"a\\\"b\":1}"); }

TEST(JsonObject, MergeAppendsTheOtherFieldsWithOneComma) {
  struct Case {
    JsonObject first;
    JsonObject second;
    const char* merged;
  };
  // With either side empty, a comma added unconditionally would leave {,"b":2} or {"a":1,}.
  const Case cases[] = {
      {JsonObject().Int("a", 1), JsonObject().Int("b", 2).Int("c", 3), "{\"a\":1,\"b\":2,\"c\":3}"},
      {JsonObject().Int("a", 1), JsonObject(), "{\"a\":1}"},
      {JsonObject(), JsonObject().Int("b", 2), "{\"b\":2}"},
      {JsonObject(), JsonObject(), "{}"},
  };
  for (const Case& c : cases) {
    JsonObject merged = c.first;
    EXPECT_EQ(merged.Merge(c.second).str(), c.merged);
  }
}

TEST(JsonArray, SeparatesItemsOfEveryKind) {
  EXPECT_EQ(JsonArray().str(), "[]");
  EXPECT_TRUE(JsonArray().empty());
  const JsonArray a = JsonArray().Str("x").Int(-2).Object(JsonObject().Int("b", 2)).Raw("[]");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a.str(), "[\"x\",-2,{\"b\":2},[]]");
}

}  // namespace
}  // namespace engine
