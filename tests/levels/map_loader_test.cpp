// The Tiled map loader on small maps written here: ground tiles and merged colliders,
// template copies with their fields, trigger areas, and the one-line errors that stop a
// scene from loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/SceneBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/Move.h"
#include "game/level/triggers/Send2Function.h"
#include "game/level/triggers/Send2PlayManager.h"
#include "game/maps/TiledMap.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// One custom property in the form Tiled writes it; `type` names the kind of the value, such as
// "float", "string" or "object".
json Prop(const std::string& name, const std::string& type, json value) {
  return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// A map of 10 x 4 tiles of 100 px; the tile layer's cells are given as rows of '#' and '.'.
json MapWith(std::initializer_list<const char*> rows, json objects) {
  // Cells are tile ids counted from the tileset's firstgid of 1: '#' gives 1 (ground_top), '='
  // gives 2 (ground_mid) and any other character 0, an empty cell. The size below is fixed, so
  // callers must pass four rows of ten characters.
  json data = json::array();
  for (const char* r : rows)
    for (const char* c = r; *c; ++c) data.push_back(*c == '#' ? 1 : *c == '=' ? 2 : 0);
  return {{"type", "map"},
          {"orientation", "orthogonal"},
          {"infinite", false},
          {"width", 10},
          {"height", 4},
          {"tilewidth", 100},
          {"tileheight", 100},
          {"tilesets",
           {{{"firstgid", 1},
             {"name", "ground"},
             {"tiles",
              {{{"id", 0}, {"image", "../art/tiles/stage1/ground_top.svg"}},
               {{"id", 1}, {"image", "../art/tiles/stage1/ground_mid.svg"}}}}}}},
          {"layers",
           {{{"type", "tilelayer"}, {"name", "Ground"}, {"width", 10}, {"height", 4}, {"data", data}},
            {{"type", "objectgroup"}, {"name", "Objects"}, {"objects", std::move(objects)}}}}};
}

// A point object at a pixel position, y counted down from the map's top. `key` picks whether the
// kind is written under "type" or "class", and the properties key is left out altogether when
// there are none. The name is empty, so tests find the copy under a made-up name such as "Mover
// 1".
json Point(int id, const std::string& kind, double px, double py, json props = json::array(), const char* key = "type") {
  json o = {{"id", id}, {"name", ""}, {key, kind}, {"x", px}, {"y", py}, {"width", 0}, {"height", 0}, {"point", true}};
  if (!props.empty()) o["properties"] = std::move(props);
  return o;
}

// A rectangle whose px and py are its top left corner, in pixels. Unlike Point, it writes the
// properties key even when the list is empty.
json Area(int id, const std::string& name, const std::string& kind, double px, double py, double w, double h, json props) {
  return {{"id", id}, {"name", name}, {"type", kind}, {"x", px}, {"y", py}, {"width", w}, {"height", h}, {"properties", props}};
}

// Gives each test a resource root of its own in the harness's data folder, holding a small
// template and the map under test. LoadScene writes the map, loads a scene that names it, and
// leaves the log holding what that load reported, which Errors then reads.
class MapLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = eng::Resources::Roots();
    root_ = h.DataDir() / "maproot";
    fs::create_directories(root_ / "maps");
    fs::create_directories(root_ / "T");
    // A template of our own, so these tests do not follow the game's.
    Write("T/Mover.json", {{"name", "Mover"},
                           {"components", {{{"type", "Move"}, {"X_Speed", 0}}, {{"type", "TweenAnimation"}}, {{"type", "BoxCollider2D"}, {"Size", {1, 1}}}}},
                           {"children", {{{"name", "Pic"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}});
    // The test root goes in front and the game's own roots stay behind it, so art and other assets
    // can still be found.
    auto roots = saved_;
    roots.insert(roots.begin(), root_);
    eng::Resources::SetRoots(roots);
    // Clearing after the roots change keeps a template cached under the old roots from being used
    // here.
    eng::ClearTemplateCache();
  }
  // The roots and the template cache are shared beyond this fixture, so both are put back for the
  // tests that run next.
  void TearDown() override {
    eng::Resources::SetRoots(saved_);
    eng::ClearTemplateCache();
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a load reads it.
  void Write(const std::string& rel, const json& j) { std::ofstream(root_ / rel) << j.dump(1); }
  // Spelled with forward slashes, because the error test compares it letter by letter with the
  // start of the logged line.
  std::string MapFile() const { return (root_ / "maps/Test.json").generic_string(); }

  // A scene of a director and a receiver, whose layout is maps/Test.
  bool LoadScene(const json& map) {
    Write("maps/Test.json", map);
    // Dropping earlier lines lets a test that loads several maps count the errors of the latest
    // one alone.
    eng::Log::ClearCapture();
    // The map is named without its extension, like other resources. Director carries the
    // Play_Manager that receives messages by default, and Target has only a Move, so it can serve
    // as a receiver that lacks a message.
    json scene = {{"settings", {{"map", "maps/Test"}}},
                  {"objects", {{{"name", "Director"}, {"components", {{{"type", "Play_Manager"}}}}},
                               {{"name", "Target"}, {"components", {{{"type", "Move"}}}}}}}};
    return h.engine().Scenes().LoadFromJson("Level_Test", scene, "scenes/Level_Test.json");
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::Captured())
      if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  eng::GameObject* Find(const std::string& path) { return h.engine().GetWorld().FindByPath(path, true); }

  eng::Harness h;
  fs::path root_;
  std::vector<fs::path> saved_;
};

TEST_F(MapLoad, TilesBecomeSpritesAndMergedGroundColliders) {
  ASSERT_TRUE(LoadScene(MapWith({"..........", "........##", "####..####", "=###..####"}, json::array())))
      << (Errors().empty() ? "" : Errors().front());
  eng::GameObject* tiles = Find("Ground");
  ASSERT_NE(tiles, nullptr);
  // Cell (0, 2) is the third row from the top of a 4-row map: its centre is at (0.5, 1.5).
  eng::GameObject* cell = Find("Ground/0_2");
  ASSERT_NE(cell, nullptr);
  // A tile of 100 px is one unit, and rows count down while y counts up: column 0 gives x 0 + 0.5,
  // row 2 of 4 gives y 4 - 2 - 0.5 = 1.5.
  EXPECT_FLOAT_EQ(cell->transform().Position().x, 0.5f);
  EXPECT_FLOAT_EQ(cell->transform().Position().y, 1.5f);
  // This cell is the '=' in the bottom row, so it shows the second tile. The sprite name is the
  // image path without its leading "../" and its ".svg".
  EXPECT_EQ(Find("Ground/0_3")->GetComponent<eng::SpriteRenderer>()->Sprite(), "art/tiles/stage1/ground_mid");

  eng::GameObject* ground = Find("Ground_Ground");
  ASSERT_NE(ground, nullptr);
  // Left block 4 x 2, right block: 2 x 3 on top of... merged as runs of equal span.
  std::vector<std::pair<eng::Vec2, eng::Vec2>> boxes;
  for (eng::Transform* t : ground->transform().Children()) {
    EXPECT_TRUE(t->gameObject().CompareTag(Tags::Ground));
    auto* box = t->gameObject().GetComponent<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    boxes.push_back({t->Position().xy(), box->Size()});
  }
  // Sorted by centre, x first and then y, so the test does not depend on the order in which the
  // colliders are made.
  std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) {
    return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.y < b.first.y;
  });
  // Each pair is a centre and a size in units. Columns 6-9 span x 6 to 10 and rows 2-3 span y 0 to
  // 2, which gives centre (8, 1) and size (4, 2). The '=' tile is as solid as '#', or the left
  // block would not be one box.
  const std::vector<std::pair<eng::Vec2, eng::Vec2>> want = {
      {{2, 1}, {4, 2}},      // columns 0-3, rows 2-3
      {{8, 1}, {4, 2}},      // columns 6-9, rows 2-3
      {{9, 2.5f}, {2, 1}},  // columns 8-9, row 1: narrower than the rows below, so apart
  };
  EXPECT_EQ(boxes, want);
}

TEST_F(MapLoad, ObjectsOfEitherSpellingBecomeTemplateCopiesWithTheirFields) {
  // A property is addressed as Component.Field, with a child's name and a colon in front when the
  // component sits on that child; plain "z" sets the depth of the copy itself.
  json objects = {Point(1, "T/Mover", 250, 100, {Prop("Move.X_Speed", "float", 0.25), Prop("z", "float", 3.0)}),
                  Point(2, "T/Mover", 450, 100, {Prop("Pic:SpriteRenderer.Sprite", "string", "art/items/coin_0")}, "class")};
  objects[1]["name"] = "Named";
  ASSERT_TRUE(LoadScene(MapWith({"..........", "..........", "..........", "##########"}, objects)))
      << (Errors().empty() ? "" : Errors().front());
  // With no name of its own, the copy is called after the last part of its template and its map
  // id.
  eng::GameObject* first = Find("Mover 1");
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->GetComponent<Move>()->X_Speed, 0.25f);
  // Pixel (250, 100) on a map 4 units high becomes x 2.5 and y 4 - 1 = 3.
  EXPECT_FLOAT_EQ(first->transform().Position().x, 2.5f);
  EXPECT_FLOAT_EQ(first->transform().Position().y, 3.0f);
  EXPECT_FLOAT_EQ(first->transform().Position().z, 3.0f);
  eng::GameObject* pic = Find("Named/Pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->GetComponent<eng::SpriteRenderer>()->Sprite(), "art/items/coin_0");
}

TEST_F(MapLoad, TriggerAreasSendTheirMessageToTheirReceiverOrTheDirector) {
  // A receiver by path in the scene, by default (the director), and by object reference to a
  // map object placed after the trigger.
  json objects = {Area(1, "To_Target", "Trigger", 100, 0, 200, 300,
                       {Prop("message", "string", "Trigger_Stop"), Prop("receiver", "string", "Director")}),
                  Area(2, "To_Director", "Trigger", 500, 0, 100, 400, {Prop("message", "string", "Clear")}),
                  Area(4, "To_Mover", "Trigger", 600, 0, 100, 100, {Prop("message", "string", "DOPlay"), Prop("receiver", "object", 3)}),
                  Point(3, "T/Mover", 800, 300),
                  Area(5, "Sized", "T/Mover", 0, 0, 300, 200, json::array())};
  ASSERT_TRUE(LoadScene(MapWith({"..........", "..........", "..........", "##########"}, objects)))
      << (Errors().empty() ? "" : Errors().front());
  eng::GameObject* a = Find("To_Target");
  ASSERT_NE(a, nullptr);
  auto* box = a->GetComponent<eng::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  // The area of 200 x 300 px at (100, 0) becomes a 2 x 3 box. A map places a rectangle by its
  // corner and the engine by its centre, so the position is x 1 + 1 = 2 and y 4 - 1.5 = 2.5.
  EXPECT_EQ(box->Size(), (eng::Vec2{2, 3}));
  EXPECT_EQ(a->transform().Position().xy(), (eng::Vec2{2, 2.5f}));
  // Naming a receiver gives a Send2Function, even when that receiver is the director; only the
  // area with no receiver gets a Send2PlayManager.
  EXPECT_NE(a->GetComponent<Send2Function>(), nullptr);
  EXPECT_NE(Find("To_Mover")->GetComponent<Send2Function>(), nullptr);
  ASSERT_NE(Find("To_Director"), nullptr);
  ASSERT_NE(Find("To_Director")->GetComponent<Send2PlayManager>(), nullptr);
  EXPECT_EQ(Find("To_Director")->GetComponent<Send2PlayManager>()->_Message, "Clear");
  // An area placed with a template sizes the template's box.
  EXPECT_EQ(Find("Sized")->GetComponent<eng::BoxCollider2D>()->Size(), (eng::Vec2{3, 2}));
}

// One faulty object with what its error line must name: the object as the loader calls it, and the
// property at fault. An empty property means that only the object's name is checked.
struct BadMap {
  const char* what;
  json object;
  std::string object_name, property;
};

TEST_F(MapLoad, AFaultyObjectStopsTheSceneWithOneLineNamingFileObjectAndProperty) {
  // Each object has a single fault on an otherwise valid map. An unnamed object is reported by its
  // kind and id, or as "Object" and its id when it has no kind, so a designer can still find it.
  const BadMap cases[] = {
      {"unknown template", Point(1, "T/Nothing", 100, 100), "Nothing 1", "class"},
      {"no class", Point(1, "", 100, 100), "Object 1", "class"},
      {"unknown field", Point(1, "T/Mover", 100, 100, {Prop("Move.Speeed", "float", 1.0)}), "Mover 1", "Move.Speeed"},
      {"component not on the template", Point(1, "T/Mover", 100, 100, {Prop("Coin._Collder", "string", "x")}), "Mover 1",
       "Coin._Collder"},
      {"not a field at all", Point(1, "T/Mover", 100, 100, {Prop("speed", "float", 1.0)}), "Mover 1", "speed"},
      {"value of the wrong kind", Point(1, "T/Mover", 100, 100, {Prop("Move.X_Speed", "string", "fast")}), "Mover 1", ""},
      {"missing receiver", Area(1, "Gate", "Trigger", 0, 0, 100, 100, {Prop("message", "string", "Clear"), Prop("receiver", "string", "Nobody")}),
       "Gate", "receiver"},
      {"receiver object not in the map", Area(1, "Gate", "Trigger", 0, 0, 100, 100, {Prop("message", "string", "Clear"), Prop("receiver", "object", 42)}),
       "Gate", "receiver"},
      {"message nobody answers", Area(1, "Gate", "Trigger", 0, 0, 100, 100, {Prop("message", "string", "Explode"), Prop("receiver", "string", "Target")}),
       "Gate", "message"},
      {"director lacks the message", Area(1, "Gate", "Trigger", 0, 0, 100, 100, {Prop("message", "string", "Explode")}), "Gate", "message"},
      {"trigger without a message", Area(1, "Gate", "Trigger", 0, 0, 100, 100, json::array()), "Gate", "message"},
  };
  // A good scene is loaded first, so that there is something to stay active when the faulty loads
  // fail.
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Before", {{"objects", json::array()}}));
  for (const BadMap& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(LoadScene(MapWith({"..........", "..........", "..........", "##########"}, {c.object})));
    const auto errors = Errors();
    // An assert, not an expect: front() below needs at least one line, and a second one would mean
    // the load went on after the fault.
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors.front();
    // rfind with position 0 matches only at the very start, so this tests for a prefix.
    EXPECT_EQ(line.rfind("Map error in " + MapFile() + ": object \"" + c.object_name + "\"", 0), 0u) << line;
    if (!c.property.empty()) {
      EXPECT_NE(line.find("property \"" + c.property + "\""), std::string::npos) << line;
    }
    // Nothing of it was made: the scene before is still the one playing.
    EXPECT_EQ(h.engine().Scenes().ActiveName(), "Before");
    // The tile layer itself is valid in these maps, yet it must not be built either.
    EXPECT_EQ(Find("Ground"), nullptr);
  }
}

TEST_F(MapLoad, AMissingMapFailsTheScene) {
  eng::Log::ClearCapture();
  json scene = {{"settings", {{"map", "maps/None"}}}, {"objects", json::array()}};
  EXPECT_FALSE(h.engine().Scenes().LoadFromJson("Level_Test", scene));
  // The count comes first because front() may not be called on an empty list.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors().front().find("no such map"), std::string::npos);
}

// Calls the merge directly on small grids, without a scene. A rectangle is given as column, row,
// width and height in tiles, with row 0 at the top.
TEST(MergeSolids, RunsAlongRowsStackDownWhenTheirSpanMatches) {
  struct Case {
    std::vector<const char*> rows;
    std::vector<tiled::TileRect> want;
  };
  // In the third case both rows have runs at columns 0-1 and at column 3, so each run joins the
  // one below it: {0, 0, 2, 2} and {3, 0, 1, 2}. In the last case the empty row keeps two equal
  // runs apart.
  const Case cases[] = {
      {{"...."}, {}},
      {{"####"}, {{0, 0, 4, 1}}},
      {{"##.#", "##.#"}, {{0, 0, 2, 2}, {3, 0, 1, 2}}},
      // A step: the wider row below cannot join the narrower one above.
      {{".##.", "####"}, {{1, 0, 2, 1}, {0, 1, 4, 1}}},
      {{"##", "..", "##"}, {{0, 0, 2, 1}, {0, 2, 2, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<bool> solid;
    // The cells form one flat list, row after row, and the width tells where a row ends, so the
    // rows of a case must be equally long.
    int width = 0;
    for (const char* r : c.rows) {
      width = static_cast<int>(std::string(r).size());
      for (const char* p = r; *p; ++p) solid.push_back(*p == '#');
    }
    // The lists are compared in order, so the rectangles must also come out in the order written
    // above, not just be the same set.
    EXPECT_EQ(tiled::MergeSolids(solid, width), c.want) << c.rows.front();
  }
}

}  // namespace

namespace {

// A map drawn in a stage's own tiles places that stage's copy of a template where there is
// one (its platforms in the same tiles as its ground), and the template itself elsewhere.
TEST_F(MapLoad, AMapInAStagesTilesPlacesThatStagesCopyOfATemplate) {
  Write("T/Plank.json", {{"name", "Plank"}, {"components", {{{"type", "SpriteRenderer"}, {"Sprite", "art/tiles/stage1/platform_mid"}}}}});
  // The stage copy is found by its file name, the template's name with "_Stage2" added. Both files
  // call their object "Plank", so only the sprite tells which one was placed.
  Write("T/Plank_Stage2.json", {{"name", "Plank"}, {"components", {{{"type", "SpriteRenderer"}, {"Sprite", "art/tiles/stage2/platform_mid"}}}}});
  auto objects = json::array({Area(1, "P", "T/Plank", 100, 0, 0, 0, json::array()),
                              Area(2, "M", "T/Mover", 300, 0, 0, 0, json::array()),
                              Area(3, "Q", "T/Plank_Stage2", 500, 0, 0, 0, json::array())});
  for (const char* stage : {"stage1", "stage2"}) {
    SCOPED_TRACE(stage);
    json map = MapWith({"..........", "..........", "##########", "##########"}, objects);
    // The stage is told only by the folder in the tile images, so changing that part of the path
    // turns the same map into a stage 2 map. MapWith writes "stage1" into both images, so the find
    // succeeds.
    for (auto& t : map["tilesets"][0]["tiles"]) {
      std::string image = t["image"];
      t["image"] = image.replace(image.find("stage1"), 6, stage);
    }
    ASSERT_TRUE(LoadScene(map)) << (Errors().empty() ? "" : Errors().front());
    // One side is made a std::string so that the text is compared and not two pointers.
    const std::string own = stage == std::string("stage2") ? "art/tiles/stage2/platform_mid" : "art/tiles/stage1/platform_mid";
    EXPECT_EQ(Find("P")->GetComponent<eng::SpriteRenderer>()->Sprite(), own);
    EXPECT_NE(Find("M")->GetComponent<Move>(), nullptr) << "a template without a stage copy is itself";
    // A copy asked for by its full name stays as it is in either stage: it is not swapped back in
    // stage 1, nor does stage 2 need a further copy of it.
    EXPECT_EQ(Find("Q")->GetComponent<eng::SpriteRenderer>()->Sprite(), "art/tiles/stage2/platform_mid");
  }
}

}  // namespace
