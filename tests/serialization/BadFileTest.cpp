// Files that must not load: each gives one message naming the file, the object path and the
// field, and leaves the world without a single object from it.
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/Workers.h"
#include "platform/core/World.h"
#include "platform/serialization/JsonLines.h"
#include "platform/serialization/SceneLoader.h"
#include "support/Probes.h"

using namespace engine;

namespace {
// Feeds faulty scene texts to the loader and compares the message each one gives, then covers
// validation and the lookup of a value's line. A table row names a fault and the message expected;
// FileOf turns the row into a complete file, and two parameterized tests pass that file to
// LoadText and to ValidateText. The remaining tests look at what a failure must leave untouched:
// earlier objects, layer names and the current world. Component types, layer names and the thread
// count are shared by the whole process, so tests register what they need and put back what they
// change.
struct BadCase {
  const char* what;
  const char* objects;  // the "objects" list, or a whole file when it starts with '!'
  const char* message;  // expected part of the message
};

// The wrapper adds no line breaks, so a fault in a one-line object list is reported at bad.json:1.
// A leading '!' is dropped and the rest is used unwrapped, for faults in the outer file itself.
// The pointer must not be null.
std::string Scene(const char* objects) {
  if (objects[0] == '!') return objects + 1;
  return std::string(R"({"format": "marchline-scene/1", "objects": [)") + objects + "]}";
}

// The text is a piece of the "objects" list, not a whole object: it closes A and adds a bare
// sibling B. That gives the reference cases a "/B" that exists but has no probe::Target and no
// listener method.
std::string KindsObject(const char* fields) {
  return std::string(R"({"name": "A", "components": [{"type": "probe::Kinds", "fields": {)") +
         fields + "}}]}, {\"name\": \"B\"}";
}

// A row with null objects needs a row with the very same `what` in kFieldCases. `what` also
// becomes the test name, so two rows must not share one, even when they differ only in
// punctuation. Messages may stop early: the "huge int" row ends before the upper bound and the
// value.
const BadCase kCases[] = {
    {"not JSON", "!{\"format\": ", "bad.json:1: not valid JSON"},
    {"not JSON, line known", "!{\n\"format\": \"marchline-scene/1\",\n\"objects\": [,]\n}",
     "bad.json:3: not valid JSON"},
    {"not an object", "![1, 2]", "bad.json: expected a scene or prefab object"},
    {"no format tag", "!{\"objects\": []}", "bad.json: format: missing format tag"},
    {"unknown format tag", "!{\"format\": \"marchline-scene/9\"}",
     "bad.json: format: unknown format tag \"marchline-scene/9\""},
    {"unknown component type", R"({"name": "A", "components": [{"type": "Nope"}]})",
     "bad.json:1: /A: components[0]: unknown component type \"Nope\""},
    {"unknown object key", R"({"name": "A", "colour": 1})",
     "bad.json:1: /A: an object has no key \"colour\""},
    {"object without a name", R"({"tag": "x"})", "bad.json:1: name: an object needs a name"},
    {"layer out of range", R"({"name": "A", "layer": 40})",
     "bad.json:1: /A: layer: expected a layer"},
    {"unknown layer name", R"({"name": "A", "layer": "Nowhere"})", "bad.json:1: /A: layer:"},
    {"position of two numbers", R"({"name": "A", "position": [1, 2]})",
     "bad.json:1: /A: position: expected [x, y, z], got [1,2]"},
    {"unknown field", nullptr,
     "bad.json:1: /A: probe::Kinds.nope: probe::Kinds has no field \"nope\""},
    {"unknown enum member", nullptr,
     "bad.json:1: /A: probe::Kinds.mode: probe::Mode has no member \"Fly\""},
    {"unknown flag", nullptr,
     "bad.json:1: /A: probe::Kinds.perks[1]: probe::Perk has no flag \"Fast\""},
    {"text for a number", nullptr,
     "bad.json:1: /A: probe::Kinds.count: expected a whole number, got \"many\""},
    {"fraction for an int", nullptr,
     "bad.json:1: /A: probe::Kinds.count: expected a whole number, got 1.5"},
    {"number for a bool", nullptr,
     "bad.json:1: /A: probe::Kinds.on: expected true or false, got 1"},
    {"int out of range", nullptr,
     "probe::Kinds.count: expected a whole number from -2147483648 to 2147483647, got 3000000000"},
    {"huge int", nullptr, "probe::Kinds.count: expected a whole number from -2147483648 to"},
    {"wrong type inside a record", nullptr,
     "bad.json:1: /A: probe::Kinds.rows[1].cost: expected a whole number"},
    {"unknown record field", nullptr,
     "bad.json:1: /A: probe::Kinds.rows[0].price: probe::Row has no field \"price\""},
    {"fixed array of the wrong length", nullptr,
     "bad.json:1: /A: probe::Kinds.triple: expected a list of 3 values, got 1"},
    {"unknown reference", nullptr,
     "bad.json:1: /A: probe::Kinds.object: no object at \"/Nowhere\""},
    {"reference to an object without the component", nullptr,
     "bad.json:1: /A: probe::Kinds.target: \"/B\" has no probe::Target"},
    {"number for a reference", nullptr,
     "bad.json:1: /A: probe::Kinds.place: expected a path, \"prefab:Name\" or null, got 3"},
    {"unknown prefab", nullptr, "bad.json:1: /A: probe::Kinds.prefab: no prefab called \"Ghost\""},
    {"unknown asset", nullptr, "bad.json:1: /A: probe::Kinds.tint: no material called \"Ghost\""},
    {"asset of another kind", nullptr,
     "bad.json:1: /A: probe::Kinds.tint: expected \"material:Name\", got \"sound:Red\""},
    {"listener method missing", nullptr,
     "bad.json:1: /A: probe::Kinds.onDone[0]: no component of \"/B\" has a method \"Nope\""},
    {"listener without target", nullptr,
     "bad.json:1: /A: probe::Kinds.onDone[0].target: expected a path"},
    {"bad field deep in the tree",
     R"({"name": "A", "children": [{"name": "B", "components": [{"type": "probe::Kinds", "fields": {"count": "x"}}]}]})",
     "bad.json:1: /A/B: probe::Kinds.count: expected a whole number"},
    {"component key unknown",
     R"({"name": "A", "components": [{"type": "probe::Target", "field": {}}]})",
     "bad.json:1: /A: components[0]: a component has no key \"field\""},
    {"Transform as a component", R"({"name": "A", "components": [{"type": "Transform"}]})",
     "bad.json:1: /A: components[0]: the Transform is set by position, rotation and scale"},
};

// Field values for the cases above that leave `objects` null, in the same order.
const std::pair<const char*, const char*> kFieldCases[] = {
    {"unknown field", R"("nope": 1)"},
    {"unknown enum member", R"("mode": "Fly")"},
    {"unknown flag", R"("perks": ["Speed", "Fast"])"},
    {"text for a number", R"("count": "many")"},
    {"fraction for an int", R"("count": 1.5)"},
    {"number for a bool", R"("on": 1)"},
    {"int out of range", R"("count": 3000000000)"},
    {"huge int", R"("count": 18446744073709551615)"},
    {"wrong type inside a record", R"("rows": [{"cost": 1}, {"cost": "x"}])"},
    {"unknown record field", R"("rows": [{"price": 1}])"},
    {"fixed array of the wrong length", R"("triple": [1])"},
    {"unknown reference", R"("object": "/Nowhere")"},
    {"reference to an object without the component", R"("target": "/B")"},
    {"number for a reference", R"("place": 3)"},
    {"unknown prefab", R"("prefab": "prefab:Ghost")"},
    {"unknown asset", R"("tint": "material:Ghost")"},
    {"asset of another kind", R"("tint": "sound:Red")"},
    {"listener method missing", R"("onDone": [{"target": "/B", "method": "Nope"}])"},
    {"listener without target", R"("onDone": [{"method": "Hit"}])"},
};

std::string FileOf(const BadCase& c) {
  if (c.objects) return Scene(c.objects);
  for (const auto& [what, fields] : kFieldCases)
    if (std::string(what) == c.what) return Scene(KindsObject(fields).c_str());
  // FAIL cannot be used in a function that returns a value, so the failure is recorded here and an
  // empty text goes back to the caller.
  ADD_FAILURE() << "no fields for " << c.what;
  return "";
}

class BadFileTest : public ::testing::TestWithParam<BadCase> {
 protected:
  // Without the probe types every field case would stop at "unknown component type" and never
  // reach its field. This runs before each case, so registering has to bear repetition.
  void SetUp() override { probe::RegisterProbes(); }
};
}  // namespace

// Loads each faulty file into an empty world. Some faults show only once objects can be looked up,
// such as a reference to "/Nowhere", so a count of zero means that nothing of A or B stays behind
// either.
TEST_P(BadFileTest, FailsWithOneMessageAndLoadsNothing) {
  const BadCase& c = GetParam();
  World world;
  LoadResult r = SceneLoader::LoadText(world, FileOf(c), "bad.json");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
  // A line break would mean a second message, while the loader is to stop at one.
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(r.root, nullptr);
}

// Validation takes no world but must find the same faults, so both tests share one table of
// messages and a rule added to only one of the two paths shows up here.
TEST_P(BadFileTest, ValidateReportsTheSameMessage) {
  const BadCase& c = GetParam();
  LoadResult r = SceneLoader::ValidateText(FileOf(c), "bad.json");
  EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileTest, ::testing::ValuesIn(kCases), [](const auto& instance) {
  std::string n;
  // GoogleTest accepts only letters, digits and underscores in these names, so "not JSON, line
  // known" becomes "not_JSON__line_known". The cast matters because isalnum is undefined for a
  // negative char.
  for (const char* p = instance.param.what; *p; ++p)
    n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// A and its child B are sound and come before the fault in C, so the load has to take back objects
// it has already read without touching "Kept".
TEST(BadFile, AFailedLoadLeavesEarlierObjectsAlone) {
  probe::RegisterProbes();
  World world;
  world.CreateGameObject("Kept");
  LoadResult r = SceneLoader::LoadText(
      world, Scene(R"({"name": "A", "children": [{"name": "B"}]}, {"name": "C", "bad": 1})"),
      "bad.json");
  EXPECT_FALSE(r.ok());
  // An assertion that stops the test, since the next line indexes the list.
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0]->gameObject().name(), "Kept");
}

// Tries the same layer table three ways: in a file that fails, in one that is only checked, and in
// one that loads. Only the last may make "Ghosts" known as layer 20; until then the lookup gives
// -1.
TEST(BadFile, LayerNamesOfAFailedOrCheckedFileAreNotKept) {
  probe::RegisterProbes();
  World world;
  // The text ends inside the open "objects" list, so each use below adds its own objects, if any,
  // and the closing brackets.
  const std::string named = R"({"format": "marchline-scene/1", "layers": {"20": "Ghosts"},
                                "objects": [)";
  EXPECT_FALSE(
      SceneLoader::LoadText(world, named + R"({"name": "A", "bad": 1}]})", "bad.json").ok());
  EXPECT_TRUE(SceneLoader::ValidateText(named + "]}", "v.json").ok());
  EXPECT_EQ(Layers::NameToLayer("Ghosts"), -1);
  EXPECT_TRUE(SceneLoader::LoadText(world, named + "]}", "good.json").ok());
  EXPECT_EQ(Layers::NameToLayer("Ghosts"), 20);
  // Layer names outlive the world, so "Ghosts" would otherwise still be there for later tests.
  Layers::Reset();
}

TEST(BadFile, JsonNestedTooDeepIsRefusedBeforeItIsParsed) {
  // Short texts are parsed whole, long ones in parts on several threads: both refuse it.
  Workers::SetThreads(4);
  for (size_t pad : {size_t{0}, size_t{100000}}) {
    // The root object and the "objects" list add two levels, making 502 and 602. Both files fail,
    // but at 500 the JSON is within the limit and is refused for holding a list where an object
    // belongs; only 600 may give the nesting message.
    for (int depth : {500, 600}) {
      SCOPED_TRACE(std::to_string(pad) + " bytes of padding, " + std::to_string(depth) + " deep");
      std::string text = R"({"format": "marchline-scene/1", "pad": ")" + std::string(pad, 'x') +
                         R"(", "objects": [)" + std::string(depth, '[') + std::string(depth, ']') +
                         "]}";
      World world;
      LoadResult r = SceneLoader::LoadText(world, text, "deep.json");
      EXPECT_FALSE(r.ok());
      // A result of 0 means the message starts with this text, so it carries no line after the
      // file name.
      const bool tooDeep = r.error.find("deep.json: not valid JSON: nested deeper than") == 0;
      EXPECT_EQ(tooDeep, depth == 600) << r.error;
    }
  }
  // The thread count is shared state, so later tests get the machine's own number back.
  Workers::SetThreads(Workers::MachineThreads());
}

TEST(BadFile, MissingFileIsNamed) {
  World world;
  LoadResult r = SceneLoader::LoadFile(world, "/nonexistent/scene.json");
  EXPECT_EQ(r.error, "/nonexistent/scene.json: cannot be read");
}

// An empty reference is reported in a list beside the result and does not make the file fail. A
// null inside a list or a record counts, and so does a field the file never mentions.
TEST(Validate, ListsEmptyReferencesButNotOptionalOnes) {
  probe::RegisterProbes();
  LoadResult r = SceneLoader::ValidateText(
      Scene(R"({"name": "A", "components": [{"type": "probe::Kinds", "fields": {
                 "object": "/A", "places": ["/A", null], "rows": [{"marker": null}]}}]})"),
      "v.json");
  ASSERT_TRUE(r.ok()) << r.error;
  auto has = [&](const std::string& line) {
    return std::find(r.emptyReferences.begin(), r.emptyReferences.end(), line) !=
           r.emptyReferences.end();
  };
  // "place" is absent from the text altogether. In "places" the first entry is filled, so only
  // index 1 is listed.
  EXPECT_TRUE(has("v.json: /A: probe::Kinds.place: empty reference"));
  EXPECT_TRUE(has("v.json: /A: probe::Kinds.places[1]: empty reference"));
  EXPECT_TRUE(has("v.json: /A: probe::Kinds.rows[0].marker: empty reference"));
  EXPECT_FALSE(has("v.json: /A: probe::Kinds.object: empty reference"));
  EXPECT_FALSE(has("v.json: /A: probe::Kinds.spare: empty reference"));  // Optional
}

// A check must neither add objects to a world that happens to exist nor leave another world as the
// current one.
TEST(Validate, WakesNothing) {
  probe::RegisterProbes();
  World world;
  LoadResult r = SceneLoader::ValidateText(Scene(R"({"name": "A"})"), "v.json");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(&World::Current(), &world);
}

TEST(BadFile, MessagesCarryTheLineOfTheValue) {
  probe::RegisterProbes();
  const std::string file = R"({
  "format": "marchline-scene/1",
  "objects": [
    { "name": "A",
      "components": [
        { "type": "probe::Target" },
        { "type": "probe::Kinds",
          "fields": {
            "count": 3,
            "rows": [
              { "cost": 1 },
              { "cost": "dear" }
            ],
            "object": "/Nowhere"
          } } ] },
    { "name": "B", "components": [ { "type": "Unknown" } ] }
  ]
})";
  // Each case keeps one of the three faults and mends the other two.
  const std::pair<std::string, std::string> mend[] = {
      {"{ \"cost\": \"dear\" }", "{ \"cost\": 2 }"},
      {"\"object\": \"/Nowhere\"", "\"object\": null"},
      {"\"Unknown\"", "\"probe::Target\""}};
  // Entry i belongs to the fault that mend[i] removes, so the two arrays must stay in the same
  // order.
  const std::string messages[] = {
      "bad.json:12: /A: probe::Kinds.rows[1].cost: expected a whole number, got \"dear\"",
      "bad.json:14: /A: probe::Kinds.object: no object at \"/Nowhere\"",
      "bad.json:16: /B: components[0]: unknown component type \"Unknown\""};
  for (int keep = 0; keep < 3; ++keep) {
    std::string text = file;
    // The replacements hold no line breaks, so the remaining fault keeps its line. If a text to
    // mend were not found, replace would throw std::out_of_range, so an edit to the file above
    // cannot go unnoticed.
    for (int i = 0; i < 3; ++i)
      if (i != keep) text.replace(text.find(mend[i].first), mend[i].first.size(), mend[i].second);
    World world;
    EXPECT_EQ(SceneLoader::LoadText(world, text, "bad.json").error, messages[keep]);
  }
  // A missing key is placed at the value that should hold it.
  World world;
  LoadResult r = SceneLoader::LoadText(world, R"({"format": "marchline-scene/1", "objects": [
    {"name": "A", "components": [{"type": "probe::Kinds",
      "fields": {"onDone": [
         {"method": "Hit"}]}}]}]})",
                                       "bad.json");
  EXPECT_EQ(r.error, "bad.json:4: /A: probe::Kinds.onDone[0].target: expected a path, got null");
}

TEST(JsonLines, FindsValuesByPointer) {
  const std::string text =
      "{\n \"a\": [\n  1,\n  {\"b\": \"x\",\n   \"c\": []},\n  [] ],\n \"d\": {}\n}";
  const std::pair<const char*, int> cases[] = {
      {"", 1},     {"/a", 2}, {"/a/0", 3}, {"/a/1", 4}, {"/a/1/b", 4},  {"/a/1/c", 5},
      {"/a/2", 6}, {"/d", 7}, {"/a/3", 0}, {"/e", 0},   {"/a/1/c/0", 0}};
  for (const auto& [pointer, line] : cases)
    EXPECT_EQ(JsonLines::LineOf(text, pointer), line) << pointer;
}
