// A text parsed in parts on several threads gives the very document a whole parse gives, and
// a text the library would refuse gives nothing (the loader then parses it whole for the
// library's own message).
#include <gtest/gtest.h>

#include "platform/core/Workers.h"
#include "platform/serialization/JsonParts.h"
#include "platform/serialization/LoadSession.h"

using engine::JsonParts;
using nlohmann::json;

namespace {
// Holds the parser that works in parts against the JSON library's whole parse, which serves as the
// reference throughout. Valid texts must give an identical document for different thread counts
// and both kinds of helper threads; refused texts must give an empty result. The later tests cover
// the nesting limit, the conditions under which splitting is declined, and a real scene file. An
// empty result therefore does not by itself mean bad JSON, as a short text gives one too.
struct PartsCase {
  const char* what;
  const char* text;
};

// Parts of at most 8 bytes: every container longer than that is walked, so even these small
// texts are cut into many parts.
constexpr size_t kTinyParts = 8;

// The order of the text has to survive the split: with "k" given twice, the result must hold [2,
// 2, 2, 2] whichever part is finished first.
const PartsCase kValid[] = {
    {"nested objects and lists",
     R"({"format": "marchline-scene/1", "objects": [{"name": "A", "position": [1, 2.5, -3e2],
         "children": [{"name": "B", "active": false, "fields": {"x": null, "y": true}}]}]})"},
    {"empty containers", R"({"a": {}, "b": [], "c": [[], {}, [[]]], "d": {"e": {}}})"},
    {"a list at the root", R"([{"name": "A"}, 1, "two", [3, 4, 5, 6, 7, 8, 9], {"k": "v"}])"},
    {"escapes and other characters in names and values",
     R"({"tab\there": 1, "quote\"d": [2, 2, 2, 2], "caf\u00e9": "x\\y", "naïve": ["ü", "\n"]})"},
    {"brackets and commas inside strings", R"({"a": "[{,}]", "b": ["]", "}", ",", ":"], "c{": 1})"},
    {"a repeated name keeps its last value", R"({"k": [1, 1, 1, 1], "j": 0, "k": [2, 2, 2, 2]})"},
    {"numbers of every kind", R"({"n": [0, -0, 18446744073709551615, -9223372036854775808,
         1.5e-300, 12345678901234567890123, 0.1, 3]})"},
    {"white space everywhere", " \n\t{ \"a\" :\r\n [ 1 ,\n 2 ] , \"b\" : { \"c\" : [ ] } }\n "},
};

// Faults sit in or beside containers over the 8-byte limit; "[1, 2, 3, 4, 5]" alone takes 15. They
// therefore fall where the text is cut as well as inside the parts.
const PartsCase kRefused[] = {
    {"a comma before the close", R"({"a": [1, 2, 3, 4, 5,], "b": 1})"},
    {"a comma before an object's close", R"({"a": {"b": 1, "c": 2,}, "d": 4})"},
    {"a missing comma", R"({"a": [1, 2, 3, 4, 5] "b": [1, 2, 3, 4]})"},
    {"a missing colon", R"({"a" [1, 2, 3, 4, 5], "b": 2})"},
    {"a name that is not a string", R"({"a": [1, 2, 3, 4, 5], b: 2})"},
    {"a bad word", R"({"a": [1, 2, tru, 4, 5], "b": 2})"},
    {"two values without a comma", R"({"a": [1 2, 3, 4, 5, 6]})"},
    {"unclosed", R"({"a": [1, 2, 3, 4, 5], "b": {"c": 1})"},
    {"closed by the other bracket", R"({"a": [1, 2, 3, 4, 5}, "b": 1]})"},
    {"a bad escape in a name", R"({"a\q": [1, 2, 3, 4, 5]})"},
    {"a raw line break in a string", "{\"a\": [\"x\ny\", 2, 3, 4, 5]}"},
    {"something after the root", R"({"a": [1, 2, 3, 4, 5]} {"b": 1})"},
    {"a number that is not one", R"({"a": [1, 2, 3, 4, 0x5], "b": 1})"},
};

// Valid and refused texts need separate fixtures because a parameterized test runs for every value
// given to its suite.
class JsonPartsCases : public testing::TestWithParam<PartsCase> {};
class JsonPartsRefused : public testing::TestWithParam<PartsCase> {};

// Characters that GoogleTest does not allow in a name become underscores, so descriptions within
// one table must differ in more than punctuation.
std::string CaseName(const testing::TestParamInfo<PartsCase>& param) {
  std::string name;
  for (const char* c = param.param.what; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}
}  // namespace

TEST_P(JsonPartsCases, GiveTheDocumentOfAWholeParse) {
  const json whole = json::parse(GetParam().text);
  // Two kinds of helpers and three thread counts make six parses of each text, all compared with
  // the same whole parse.
  for (auto helpers : {JsonParts::Helpers::OwnThreads, JsonParts::Helpers::Pool}) {
    for (int threads : {2, 3, 8}) {
      SCOPED_TRACE(std::to_string(threads) + " threads" +
                   (helpers == JsonParts::Helpers::Pool ? ", the pool's" : ""));
      // The pool is sized to match the thread count asked of Parse in this round.
      engine::Workers::SetThreads(threads);
      auto parts = JsonParts::Parse(GetParam().text, threads, kTinyParts, helpers);
      // Stops the test on an empty result, which the next lines would dereference.
      ASSERT_TRUE(parts);
      EXPECT_EQ(*parts, whole);
      // Number kinds too (equality compares 1 and 1.0 alike).
      EXPECT_EQ(parts->dump(), whole.dump());
    }
  }
  // Puts the process-wide thread count back for the tests that follow.
  engine::Workers::SetThreads(engine::Workers::MachineThreads());
}
INSTANTIATE_TEST_SUITE_P(Texts, JsonPartsCases, testing::ValuesIn(kValid), CaseName);

TEST_P(JsonPartsRefused, GiveNothingWhereTheLibraryRefuses) {
  // Checks the table itself: a text the library accepts would not belong here.
  EXPECT_FALSE(json::accept(GetParam().text));
  EXPECT_FALSE(JsonParts::Parse(GetParam().text, 4, kTinyParts));
}
INSTANTIATE_TEST_SUITE_P(Texts, JsonPartsRefused, testing::ValuesIn(kRefused), CaseName);

// The deepest path is the root object, four lists, the object with "c" and its list, hence 1 + 4 +
// 1 + 1 = 7. A limit of 7 admits it, 6 does not, and 0 means no limit.
TEST(JsonParts, NestingDeeperThanAskedGivesNothing) {
  const std::string deep = R"({"a": [1, 2, 3, 4], "b": [[[[{"c": [5, 6, 7]}]]]]})";  // 7 levels
  EXPECT_TRUE(JsonParts::Parse(deep, 4, kTinyParts, JsonParts::Helpers::OwnThreads, 7));
  EXPECT_FALSE(JsonParts::Parse(deep, 4, kTinyParts, JsonParts::Helpers::OwnThreads, 6));
  EXPECT_TRUE(JsonParts::Parse(deep, 4, kTinyParts, JsonParts::Helpers::OwnThreads, 0));
}

TEST(JsonParts, ShortTextsAndOneThreadAreLeftToTheWholeParse) {
  EXPECT_FALSE(JsonParts::Parse(R"({"a": [1, 2, 3]})", 8));
  // Spaces bring the text to six bytes over kMinSplitBytes, so size no longer rules out a split
  // and the two calls below differ only in the thread count.
  std::string large = "[" + std::string(JsonParts::kMinSplitBytes, ' ') + "1, 2]";
  EXPECT_FALSE(JsonParts::Parse(large, 1));
  EXPECT_TRUE(JsonParts::Parse(large, 2));
}

TEST(JsonParts, TheGameSceneComesOutAsAWholeParseGivesIt) {
  std::string text;
  ASSERT_TRUE(engine::LoadSession::ReadText(
      std::string(MARCHLINE_SOURCE_DIR) + "/assets/scenes/game.json", text));
  // Under this size Parse would decline to split, and the check after it would fail without saying
  // anything about the parser.
  ASSERT_GE(text.size(), JsonParts::kMinSplitBytes);
  auto parts = JsonParts::Parse(text, 8);
  ASSERT_TRUE(parts);
  // Comparing the dumps also tells 1 from 1.0, which equality of the documents would let pass.
  EXPECT_EQ(parts->dump(), json::parse(text).dump());
}
