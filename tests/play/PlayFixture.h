// A small level scene for the director, the HUD and the camera parts: a girl on a floor,
// a follow camera, a HUD with every window, and optional checkpoints, goal and enemies.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Harness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Api.h"
#include "engine/core/World.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FollowCamera.h"
#include "game/foundation/Remember.h"
#include "game/persistence/Data_Manager.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"

namespace playtest {

using nlohmann::json;

// Builds a whole level as JSON and runs it in an engine harness. States, Obj and Hidden are the
// building blocks, Girl and Hud assemble the two large object trees, and LevelScene joins them
// with a director, a floor and whatever LevelOptions asks for. The Level fixture loads the result,
// steps it as far as a test needs, and offers shortcuts to the running objects. Components refer
// to objects by path, such as "HUD/JumpBtn", so renaming an object means changing each path that
// leads to it. Load a scene before using the shortcuts, as they dereference what they look up.
struct LevelOptions {
  // When false, the director's reference to the camera is left out along with the camera object.
  bool camera = true;
  bool clearTree = true;
  // Each one gets a number in its name and its own place; see LevelScene.
  int enemies = 0;
  int bosses = 0;
  bool checkpoints = true;
};

// Makes the list an Animator's "States" field takes: States({"Idle", "Clear"}) gives [{"name":
// "Idle"}, {"name": "Clear"}].
inline json States(std::initializer_list<const char*> names) {
  json list = json::array();
  for (const char* n : names) list.push_back({{"name", n}});
  return list;
}

// Writes only name, components and children. Callers set other keys, such as tag, position or
// active, on the returned value.
inline json Obj(const std::string& name, json components = json::array(), json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// Takes the object by value, so the caller's own copy stays active.
inline json Hidden(json o) {
  o["active"] = false;
  return o;
}

inline json Hud() {
  // The paths start at "HUD" although the window is built on its own here; they hold only once it
  // is placed among the HUD's children below.
  json clearWindow = Hidden(Obj("ClearWindow",
                                {{{"type", "StageInfo"},
                                  {"GoldLeaf_BG", "HUD/ClearWindow/GoldLeaf_BG"},
                                  {"GoldLeaf", "HUD/ClearWindow/GoldLeaf"},
                                  {"Clear_Gold", "HUD/ClearWindow/Clear_Gold"},
                                  {"Clear_Silver", "HUD/ClearWindow/Clear_Silver"},
                                  {"Clear_Bronze", "HUD/ClearWindow/Clear_Bronze"},
                                  {"ClearTime_Text", "HUD/ClearWindow/ClearTime_Text"},
                                  {"ClearTime_Gold", "HUD/ClearWindow/ClearTime_Gold"},
                                  {"ClearTime_Silver", "HUD/ClearWindow/ClearTime_Silver"},
                                  {"ClearTime_Bronze", "HUD/ClearWindow/ClearTime_Bronze"}}},
                                {Obj("GoldLeaf_BG"), Hidden(Obj("GoldLeaf")), Obj("Clear_Gold"), Obj("Clear_Silver"),
                                 Obj("Clear_Bronze"), Obj("ClearTime_Text", {{{"type", "Text"}}}),
                                 Obj("ClearTime_Gold", {{{"type", "Text"}}}), Obj("ClearTime_Silver", {{{"type", "Text"}}}),
                                 Obj("ClearTime_Bronze", {{{"type", "Text"}}}), Hidden(Obj("Clear_Btn"))}));
  // The items are objects and not [string, value] pairs, so this list becomes a JSON array.
  // Warning and its two boxes are hidden separately: activating Warning alone still leaves both
  // boxes hidden.
  json children = {
      Obj("JumpBtn"),
      Hidden(Obj("Blink")),
      Obj("TimeText", {{{"type", "Text"}}}),
      Obj("BestText", {{{"type", "Text"}}}),
      Obj("LeafMark", {{{"type", "Animator"}, {"States", States({"Empty", "Idle"})}}}),
      Hidden(Obj("GameOver", {{{"type", "CanvasGroup"}}})),
      clearWindow,
      Obj("ClearBox", {{{"type", "RectTransform"}}}, {Hidden(Obj("New_TEXT"))}),
      Hidden(Obj("Menu", {{{"type", "RectTransform"}}})),
      Hidden(Obj("Warning", json::array(),
                 {Hidden(Obj("Warning_Box", {{{"type", "RectTransform"}, {"SizeDelta", {800, 240}}}})),
                  Hidden(Obj("Boss_Box"))})),
      Obj("Top", {{{"type", "CanvasGroup"}}}),
  };
  // Each value must name an object in the list above. Keys and object names can differ: "GoldLeaf"
  // here points to LeafMark, which is not the GoldLeaf inside the clear window.
  return Obj("HUD",
             {{{"type", "PlayUI_Manager"},
               {"Jump_Btn", "HUD/JumpBtn"},
               {"Blink_Screen", "HUD/Blink"},
               {"Time_Text", "HUD/TimeText"},
               {"TimeBest_Text", "HUD/BestText"},
               {"GoldLeaf", "HUD/LeafMark"},
               {"GameOver_Window", "HUD/GameOver"},
               {"Clear_Window", "HUD/ClearWindow"},
               {"Clear_Box", "HUD/ClearBox"},
               {"Menu_Window", "HUD/Menu"},
               {"Warning_Window", "HUD/Warning"},
               {"Top_Set", "HUD/Top"}}},
             children);
}

inline json Girl() {
  // The Player component's "_Ctrl" names the girl herself, because PlayerControl sits on the same
  // object.
  json girl = Obj("Girl",
                  {{{"type", "Rigidbody2D"}},
                   {{"type", "BoxCollider2D"}, {"Size", {0.8, 1.6}}},
                   {{"type", "Animator"},
                    {"States", States({"Idle", "Start", "Walk", "Jump", "Damage", "Down", "Clear"})}},
                   {{"type", "PlayerControl"}},
                   {{"type", "Player"}, {"_Ctrl", "Girl"}},
                   {{"type", "Afterimage"}, {"TrailSize", 4}}},
                  {Obj("Sprite", {{{"type", "SpriteRenderer"}}}), Obj("Hit_Effect", {{{"type", "ParticleBurst"}}})});
  girl["tag"] = "Player";
  girl["position"] = {0, 1.0, 0};
  return girl;
}

// Every part is added in a fixed order, with the optional ones last. With default options the
// level has a camera, two checkpoints and a tree, but no enemies or bosses.
inline json LevelScene(const LevelOptions& o = {}) {
  json objects = json::array();
  json director = {{"type", "Play_Manager"}, {"_Player", "Girl"}, {"_UI", "HUD"}};
  // Added only together with the camera object, so the director never carries a path that leads
  // nowhere.
  if (o.camera) director["_VirtualCamera"] = "Camera";
  objects.push_back(Obj("Director", {director}));
  if (o.camera) objects.push_back(Obj("Camera", {{{"type", "FollowCamera"}, {"Follow", "Girl"}}}));
  // 400 wide and centred on x = 100, the floor runs from -100 to 300, under the girl at 0, the
  // checkpoints and the first enemies.
  json ground = Obj("Floor", {{{"type", "BoxCollider2D"}, {"Size", {400, 1}}}});
  ground["tag"] = "Ground";
  ground["position"] = {100, 0, 0};
  objects.push_back(ground);
  objects.push_back(Girl());
  objects.push_back(Hud());
  if (o.checkpoints) {
    // The checkpoints stand at x = 30 and x = 60, ahead of the girl's start at 0.
    for (auto [name, x] : {std::pair{"CP_A", 30.0}, std::pair{"CP_B", 60.0}}) {
      json cp = Obj(name, {{{"type", "CheckPoint"}}, {{"type", "Animator"}, {"States", States({"Idle", "Check"})}}});
      cp["position"] = {x, 2.0, 0.5};
      objects.push_back(cp);
    }
  }
  if (o.clearTree)
    objects.push_back(Obj("Tree", {{{"type", "ClearTree"}}, {{"type", "Animator"}, {"States", States({"Idle", "Clear"})}}}));
  for (int i = 0; i < o.enemies; ++i) {
    json e = Obj("Enemy" + std::to_string(i),
                 {{{"type", "Animator"}, {"States", States({"Idle", "Attack", "Damage", "Die"})}}, {{"type", "Enemy"}}});
    e["tag"] = "Enemy";
    // Enemy0 is at x = 200, Enemy1 at 210 and so on, far from the girl. Enemy9 at 290 is still
    // over the floor, while Enemy10 would be at its very edge, 300.
    e["position"] = {200.0 + 10 * i, 1.0, 0};
    objects.push_back(e);
  }
  // Bosses get no position, tag or Animator, only their component.
  for (int i = 0; i < o.bosses; ++i) objects.push_back(Obj("Boss" + std::to_string(i), {{{"type", "EnemyBoss"}}}));
  return {{"objects", objects}};
}

// Boots an engine per test; the scene is loaded by Load.
class Level : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so this engine and everything reached
  // through it lasts for one test only.
  eng::Harness h;

  // The scene name is independent of the content: the same level can be loaded under another name
  // to test what depends on the name. Returns the result of the load for the caller to check.
  bool Load(const std::string& scene = "Level_1_2", const LevelOptions& o = {}) {
    return h.engine().Scenes().LoadFromJson(scene, LevelScene(o));
  }
  // Loads and steps the first frame, on which the start sequence begins.
  void Begin(const std::string& scene = "Level_1_2", const LevelOptions& o = {}) {
    // ASSERT macros work only in functions returning void, which is why this returns nothing while
    // Load gives back a bool.
    ASSERT_TRUE(Load(scene, o));
    h.StepFrames(1);
  }
  // Loads, then steps until play has begun.
  void BeginPlaying(const std::string& scene = "Level_1_2", const LevelOptions& o = {}) {
    Begin(scene, o);
    // The last argument limits the wait, so a start sequence that never reaches "Playing" fails
    // the test here.
    ASSERT_TRUE(h.StepUntil([this] { return Director().STATE == "Playing"; }, 5));
  }
  // This and the shortcuts below look their object up on every call and store nothing, so they can
  // be used again after a second load. A reference kept from before that load may no longer be
  // valid.
  Play_Manager& Director() { return *Play_Manager::In(); }
  PlayUI_Manager& UI() { return *PlayUI_Manager::In(); }
  PlayerControl& Ctrl() { return *eng::FindObjectOfType<PlayerControl>(true); }
  // Found through her PlayerControl, not by name.
  eng::GameObject& GirlObj() { return Ctrl().gameObject(); }
  // Any object by its path from a root, hidden ones too.
  eng::GameObject& Find(const std::string& path) {
    // The path lists names from the root down, for example "HUD/Warning/Boss_Box".
    eng::GameObject* o = eng::Engine::Current().GetWorld().FindByPath(path);
    // Adds the path to the failure message, since many tests may call this with different paths.
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Remember& Mem() { return *Remember::In(); }
  Data_Manager& Data() { return *Data_Manager::In(); }
  int Plays(const std::string& clip) { return h.engine().System<eng::AudioSystem>().CountPlays(clip); }
  // Needs a scene loaded with the camera option on; without it the level contains no FollowCamera.
  eng::FollowCamera& Cam() { return *eng::FindObjectOfType<eng::FollowCamera>(); }
};

}  // namespace playtest
