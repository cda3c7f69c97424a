// Damaged content as a hostile or careless file would bring it: each kind of fault that used to
// end the game gives one error line naming the file, the object and the field, the scene that
// was playing stays, and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/SceneBuilder.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Writes damaged scenes, maps and templates into a content folder under the harness's data
// directory, loads them through the engine and reads the captured error lines. SetUp puts that
// folder ahead of the usual roots and makes "Base" the active scene. Most tests then go through
// ExpectOneError, which checks both the log and that "Base" is still active. A faulty map is
// written first and reached through a small scene that points at it. Roots and template cache are
// set through static calls, not through the harness, so TearDown has to restore the one and clear
// the other.
class ContentErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before any step that can fail, because GoogleTest runs TearDown even after a failed
    // SetUp, and TearDown restores from this copy.
    saved_ = eng::Resources::Roots();
    root_ = h.DataDir() / "content";
    for (const char* d : {"scenes", "maps", "T"}) fs::create_directories(root_ / d);
    auto roots = saved_;
    roots.insert(roots.begin(), root_);
    eng::Resources::SetRoots(roots);
    // A template cached earlier must not stand in for a file of the same name under the new root.
    eng::ClearTemplateCache();
    Write("scenes/Base.json", R"({"objects": [{"name": "Base"}]})");
    ASSERT_TRUE(h.engine().Scenes().LoadNow("Base"));
  }
  void TearDown() override {
    eng::Resources::SetRoots(saved_);
    eng::ClearTemplateCache();
  }
  // The stream is a temporary, so the file is closed when the statement ends and a load right
  // after it sees the whole text. The folder must exist already; SetUp makes scenes, maps and T.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  std::string File(const std::string& rel) const { return (root_ / rel).generic_string(); }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::Captured())
      if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  // Loads the scene text; it must fail with exactly one error line holding every fragment,
  // and leave the base scene playing.
  void ExpectOneError(const std::string& scene, const std::vector<std::string>& fragments) {
    Write("scenes/Bad.json", scene);
    // Cleared just before the load, so that lines from earlier cases in the same test are not
    // counted.
    eng::Log::ClearCapture();
    EXPECT_FALSE(h.engine().Scenes().LoadNow("Bad"));
    const auto errors = Errors();
    // Leaves the helper when the count is wrong, since the loop below reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error line" : errors[0] + " | " + errors.back());
    for (const auto& f : fragments) EXPECT_NE(errors[0].find(f), std::string::npos) << errors[0] << "\n  lacks: " << f;
    EXPECT_EQ(h.engine().Scenes().ActiveName(), "Base");
    // Stepping on after the failed load shows that the remaining scene still runs.
    h.StepFrames(2);
  }
  // The map path is fixed, so maps/Bad.json must be written before this scene is loaded.
  std::string MapScene() const { return R"({"settings": {"map": "maps/Bad"}, "objects": [{"name": "Director"}]})"; }
  // A one-row map whose object layer holds `objects` and whose tilesets are `tilesets`.
  static std::string Map(const std::string& objects, const std::string& tilesets = "[]") {
    // Both cells hold 0, which means no tile in this format. The map is therefore valid without
    // any tileset, and only the parts passed in can be at fault.
    return R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 1, "tilewidth": 100,
      "tileheight": 100, "tilesets": )" +
           tilesets + R"(, "layers": [{"type": "tilelayer", "name": "Ground", "width": 2, "height": 1,
      "data": [0, 0]}, {"type": "objectgroup", "name": "Objects", "objects": )" +
           objects + "}]}";
  }

  eng::Harness h;
  fs::path root_;
  std::vector<fs::path> saved_;
};

TEST_F(ContentErrors, NumbersThatNoFloatOrIntHolds) {
  const std::string scene = File("scenes/Bad.json");
  // 1e999 is too large even for a double, so the text itself is refused and the error gives a
  // place instead of an object. The column counts from 1: on the second line a space, the quoted
  // key, the colon, a space and "[0, " fill 17 columns, so the number starts at 18.
  ExpectOneError("{\"objects\": [{\"name\": \"A\",\n \"position\": [0, 1e999]}]}",
                 {scene, "line 2, column 18: field \"position\": a number too large: 1e999"});
  // 1e300 fits a double and gets through the parser. It fails only when the field is turned into a
  // float, where the object is known by name, or by its path "A/B" when nested.
  ExpectOneError(R"({"objects": [{"name": "A", "position": [1e300, 0]}]})",
                 {scene, "object \"A\"", "field \"position\"", "range of a float"});
  ExpectOneError(R"({"objects": [{"name": "A", "children": [{"name": "B", "rotation": -1e200}]}]})",
                 {scene, "object \"A/B\"", "field \"rotation\""});
  ExpectOneError(
      R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "SortingOrder": 10000000000}]}]})",
      {scene, "object \"A\"", "field \"SpriteRenderer.SortingOrder\"", "range of an int"});
}

TEST_F(ContentErrors, NestingDeepEnoughToOverflowTheStack) {
  std::string deep;
  // Each round opens an object and an array, so the text nests about 60000 deep, far over the
  // limit of 256.
  for (int i = 0; i < 30000; ++i) deep += R"({"name": "N", "children": [)";
  deep += "{}";
  for (int i = 0; i < 30000; ++i) deep += "]}";
  ExpectOneError(R"({"objects": [)" + deep + "]}", {File("scenes/Bad.json"), "nested deeper than 256"});
  // Within the file limit, but deeper than the builder goes.
  json tree = json::object();
  for (int i = 0; i < 200; ++i) tree = {{"name", "N"}, {"children", json::array({tree})}};
  eng::Log::ClearCapture();
  // Passed as a ready JSON value, so no text is parsed and the builder's own limit decides: 200
  // objects, each in the children of the next, exceed 128.
  EXPECT_FALSE(h.engine().Scenes().LoadFromJson("Deep", {{"objects", {tree}}}, "deep.json"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("field \"children\": objects nested deeper than 128"), std::string::npos) << Errors()[0];
  // A template that places itself.
  Write("T/Loop.json", R"({"name": "Loop", "children": [{"template": "T/Loop"}]})");
  // T/Loop holds a child that places T/Loop again, so without a limit the expansion would never
  // end.
  ExpectOneError(R"({"objects": [{"name": "A", "template": "T/Loop"}]})",
                 {"field \"template\"", "templates placed inside templates"});
}

TEST_F(ContentErrors, MapValuesOfTheWrongKind) {
  const std::string map = File("maps/Bad.json");
  struct Case {
    std::string map;
    std::vector<std::string> says;
  };
  // A coin that lacks only x. Each row that uses it adds an x and one fault, or makes x the fault.
  // The row with a list as name repeats that key, and the error is about the later value, so it
  // does not expect object "C" in the line.
  const std::string coin =
      R"("id": 1, "name": "C", "type": "Level/Coin", "y": 50, "width": 0, "height": 0, "point": true)";
  const std::vector<Case> cases = {
      {Map("[]", R"([{"firstgid": "1", "tiles": []}])"),
       {"object \"tilesets\"", "property \"firstgid\"", "whole number"}},
      {Map("[]", "[null]"), {"property \"tilesets\"", "without firstgid"}},
      {Map("[{" + coin + R"(, "x": "12"}])"), {"object \"C\"", "property \"x\"", "expected a number"}},
      {Map("[{" + coin + R"(, "x": null}])"), {"object \"C\"", "property \"x\""}},
      {Map("[{" + coin + R"(, "x": 1e308}])"), {"object \"C\"", "property \"x\"", "at most"}},
      {Map("[{" + coin + R"(, "x": 0, "name": ["C"]}])"), {"property \"name\"", "expected text"}},
      {Map("[{" + coin + R"(, "x": 0, "properties": [{"name": "z", "type": "float"}]}])"),
       {"object \"C\"", "property \"z\"", "without a value"}},
      {Map("[{" + coin + R"(, "x": 0, "properties": [{"name": "z", "type": "float", "value": "high"}]}])"),
       {"object \"C\"", "property \"z\"", "expected a number"}},
      {Map("[{" + coin + R"(, "x": 0, "properties": [null]}])"), {"object \"C\"", "without a value"}},
      {Map("[{" + coin + R"(, "x": 0, "properties": [{"name": "receiver", "type": "object", "value": "x"}]}])"),
       {"object \"C\"", "property \"receiver\""}},
      {Map("[{" + coin + R"(, "x": 0, "visible": "yes"}])"), {"object \"C\"", "property \"visible\""}},
      {Map("[]", R"([{"firstgid": 1, "source": "/etc/passwd"}])"), {"outside the assets"}},
      {Map("[]", R"([{"firstgid": 1, "source": "../../../../../../../etc/passwd"}])"), {"outside the assets"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    Write("maps/Bad.json", c.map);
    std::vector<std::string> says = c.says;
    // Every row must also name the map file, so that piece is added here to a copy of the row's
    // list.
    says.push_back("Map error in " + map);
    ExpectOneError(MapScene(), says);
  }
}

TEST_F(ContentErrors, ContentPathsStayInsideTheAssets) {
  // Three ways out of the assets: an absolute path, one that climbs at once, and one that first
  // enters a real folder and then climbs further than it went down.
  for (const char* path : {"/etc/passwd", "../../etc/passwd", "maps/../../../etc/passwd"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(eng::Resources::Find(path, {""}));
    EXPECT_FALSE(eng::Resources::ReadText(path));
    // A scene's map path that leads outside is reported like a missing map, whereas a tileset
    // source that does so is reported as "outside the assets".
    ExpectOneError(R"({"settings": {"map": ")" + std::string(path) + R"("}, "objects": []})", {"no such map"});
  }
  ExpectOneError(R"({"objects": [{"name": "A", "template": "/etc/passwd"}]})", {"object \"A\"", "no template"});
}

TEST_F(ContentErrors, GeometryTheWorldCannotHold) {
  // Loaded, but the shapes no float can place are left out with a line, not asserted on.
  const std::string scene = R"({"objects": [
    {"name": "Huge", "scale": -2147483649, "components": [{"type": "BoxCollider2D", "Size": [1, 1]},
                                                         {"type": "Rigidbody2D"}]},
    {"name": "Far", "position": [3e38, 3e38], "children": [{"name": "Farther", "position": [3e38, 0],
      "components": [{"type": "CircleCollider2D", "Radius": 1}]}]},
    {"name": "Wide", "components": [{"type": "BoxCollider2D", "Size": [1e30, 1e30]}]}]})";
  // Unlike the other damaged scenes this one must load. The coordinates of Far and Farther each
  // fit a float, whose limit is about 3.4e38, but their x values add up to 6e38, which does not.
  Write("scenes/Odd.json", scene);
  eng::Log::ClearCapture();
  ASSERT_TRUE(h.engine().Scenes().LoadNow("Odd"));
  // The frames let the world run with these bodies in it, since a shape could pass the load and
  // still fail in a step.
  h.StepFrames(30);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Odd");
  EXPECT_GE(eng::Log::CountPrefix("BoxCollider2D on \"Huge\""), 1);
  EXPECT_GE(eng::Log::CountPrefix("BoxCollider2D on \"Wide\""), 1);
}

TEST(ContentJson, LimitsAndReasons) {
  std::string why;
  // Covers whole and fractional numbers, and a string whose opening brackets must not count as
  // nesting.
  EXPECT_TRUE(eng::ParseContentJson(R"({"a": [1, 2.5, "x[{"]})", why));
  EXPECT_FALSE(eng::ParseContentJson("[1e999]", why));
  EXPECT_NE(why.find("a number too large"), std::string::npos) << why;
  EXPECT_FALSE(eng::ParseContentJson("{\"a\": ", why));
  EXPECT_NE(why.find("bad JSON"), std::string::npos) << why;
  // The limit is inclusive: 256 open brackets pass and 257 fail.
  EXPECT_TRUE(eng::ParseContentJson(std::string(256, '[') + std::string(256, ']'), why));
  EXPECT_FALSE(eng::ParseContentJson(std::string(257, '[') + std::string(257, ']'), why));
  // Brackets inside strings are text.
  EXPECT_TRUE(eng::ParseContentJson("[\"" + std::string(1000, '[') + "\\\"\"]", why)) << why;
  EXPECT_EQ(eng::ContentFloat(json(1e300)), std::nullopt);
  EXPECT_EQ(eng::ContentFloat(json("1")), std::nullopt);
  // A float cannot hold this value exactly and rounds it to -2147483648. Lost precision is
  // accepted; only a value out of range or of the wrong kind gives nullopt.
  EXPECT_EQ(eng::ContentFloat(json(-2147483649.0)), -2147483649.0f);
  EXPECT_EQ(eng::ContentInt(json(2147483648LL)), std::nullopt);
  // The largest unsigned 64-bit number would turn into -1 if read as signed, and -1 fits an int,
  // so the range has to be checked before any such conversion.
  EXPECT_EQ(eng::ContentInt(json(18446744073709551615ULL)), std::nullopt);
  // The lowest int is still accepted, while 2147483648, one above the highest, is refused.
  EXPECT_EQ(eng::ContentInt(json(-2147483648LL)), -2147483648);
  // A fraction is refused, not cut down to 1.
  EXPECT_EQ(eng::ContentInt(json(1.5)), std::nullopt);
}

}  // namespace
