/*
 * Builds the scene JSON for the player tests and runs it in an engine harness with a private
 * scratch folder. The constructor writes the effect templates there and adds the folder to the
 * resource roots, so the controller's prefab paths resolve. A test then calls LoadCourse, or Load
 * with its own objects, usually followed by Settle, before it uses the accessors, which look the
 * girl up by name in the current scene.
 */
#include "tests/player/GirlScene.h"

#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace playertest {
namespace fs = std::filesystem;

// Her box is 1.6 high around a centre at 0.8, so its bottom rests on a floor at 0, and the
// JumpDust child at -0.8 marks her feet.
json GirlObject(const json& controllerFields) {
  json ctrl = {{"type", "PlayerControl"},
               {"JumpDust_Pos", "Girl/JumpDust"},
               {"JumpDust_Prefab", "fx/JumpDust"},
               {"Landing_Prefab", "fx/Landing"}};
  // Overrides replace defaults with the same key. Callers pass {} for none, which makes a null
  // json rather than an object, and update would throw on it.
  if (controllerFields.is_object()) ctrl.update(controllerFields);
  return {{"name", "Girl"},
          {"tag", "Player"},
          {"position", {0, kHalfHeight, 0}},
          {"components",
           {{{"type", "Rigidbody2D"}, {"Mass", kMass}, {"GravityScale", kGravityScale}, {"LinearDrag", 0},
             {"FreezeRotation", true}},
            {{"type", "BoxCollider2D"}, {"Size", {0.8, 2 * kHalfHeight}}, {"Friction", 0}},
            {{"type", "Animator"},
             {"States", json::array({{{"name", "Idle"}}, {{"name", "Walk"}}, {{"name", "Jump"}}, {{"name", "Fall"}},
                                     {{"name", "Damage"}}})},
             {"Default", "Idle"}},
            {{"type", "Afterimage"}},
            ctrl,
            {{"type", "Player"}, {"_Ctrl", "Girl"}}}},
          {"children", {{{"name", "JumpDust"}, {"position", {0, -kHalfHeight, 0}}}}}};
}

// `top` is the walking surface of a box one unit thick. From -50 to 500 with top 0, the centre is
// (225, -0.5) and the size 550 by 1.
json GroundObject(const std::string& name, float left, float right, float top, const std::string& tag) {
  return {{"name", name},
          {"tag", tag},
          {"position", {(left + right) / 2, top - 0.5f, 0}},
          {"components", {{{"type", "BoxCollider2D"}, {"Size", {right - left, 1}}}}}};
}

namespace {
void Write(const fs::path& file, const json& doc) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(2);
}
}  // namespace

GirlTest::GirlTest() {
  static int n = 0;
  // The process id separates test runs in parallel, the counter separates fixtures within one
  // process.
  scratch = fs::temp_directory_path() / ("goldleaf-player-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(scratch);
  Write(scratch / "fx/JumpDust.json", {{"name", "JumpDust"}});
  Write(scratch / "fx/Landing.json", {{"name", "Landing"}, {"components", {{{"type", "Effect_Landing"}}}}});
  eng::Harness::Options options;
  options.frameTime = 0.02f;
  h = std::make_unique<eng::Harness>(options);
  eng::Resources::SetRoots(
      {eng::Harness::DefaultAssets(), scratch, eng::Harness::DefaultGeneratedAssets()});
}

GirlTest::~GirlTest() {
  // Members outlive the destructor body, so without this reset the engine would still be running
  // when its asset folder is deleted.
  h.reset();
  fs::remove_all(scratch);
}

// A failed load reports the captured error lines. The ASSERT leaves this function but does not
// stop the calling test.
void GirlTest::Load(const json& objects) {
  const bool loaded = h->engine().Scenes().LoadFromJson("Course", {{"objects", objects}});
  std::string errors;
  for (const auto& line : eng::Log::Captured())
    if (line.level == eng::LogLevel::Error) errors += line.text + "\n";
  ASSERT_TRUE(loaded) << errors;
}

void GirlTest::LoadCourse(const json& controllerFields, const json& extra, float x) {
  json objects = json::array({GroundObject("Ground", -50, 500, 0)});
  json girl = GirlObject(controllerFields);
  girl["position"] = {x, kHalfHeight, 0};
  objects.push_back(girl);
  for (const auto& o : extra) objects.push_back(o);
  Load(objects);
}

// A fixed 0.2 s of simulation; it does not check that she has come to rest.
void GirlTest::Settle() { Steps(10); }

// These accessors search anew at each call, so they follow a reload, but they dereference the
// result and need a loaded "Girl".
PlayerControl& GirlTest::ctrl() const { return *eng::FindObject("Girl")->GetComponent<PlayerControl>(); }
eng::Rigidbody2D& GirlTest::body() const { return *eng::FindObject("Girl")->GetComponent<eng::Rigidbody2D>(); }
eng::Animator& GirlTest::anim() const { return *eng::FindObject("Girl")->GetComponent<eng::Animator>(); }
eng::Afterimage& GirlTest::trail() const { return *eng::FindObject("Girl")->GetComponent<eng::Afterimage>(); }

int GirlTest::Plays(const std::string& clip) const {
  return eng::Engine::Current().System<eng::AudioSystem>().CountPlays(clip);
}

// Summing the three numbered clips keeps a test independent of which variant was played.
int GirlTest::PlaysOfDigits(const std::string& prefix) const {
  return Plays(prefix + "0") + Plays(prefix + "1") + Plays(prefix + "2");
}

int GirlTest::CountNamed(const std::string& name) const {
  int n = 0;
  // Looks at root objects, so a child of the same name is not counted, nor is an object already
  // queued for destruction.
  for (eng::GameObject* root : eng::Engine::Current().GetWorld().Roots())
    if (root->Name() == name && !root->DestroyQueued()) ++n;
  return n;
}

}  // namespace playertest
