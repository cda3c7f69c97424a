// The game's clips and controllers (assets/anim): every file loads with the engine's readers
// and names real art, the tables of docs/animation-assets.md agree with the files, the events
// the game's components wait for end their clips, and every state plays on an object built
// as the set-up table says without one error line and without leaving a trace in the
// default pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Art.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/ReadText.h"

namespace animassets {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kAssets = GOLDLEAF_SOURCE_ASSETS;
// The docs folder is looked up beside the assets folder. parent_path() drops only the last path
// component, so the macro's path must not end in a slash, or the result would still lie inside
// assets.
const fs::path kDoc = fs::path(GOLDLEAF_SOURCE_ASSETS).parent_path() / "docs" / "animation-assets.md";

// Stands in for the components that answer the clips' events (Enemy, Opening_Window,
// BossFinish_Window): notes each call with the state that made it.
class EventLog : public eng::Component {
 public:
  // The state is the one current at the moment of the call, and stays empty if the object has no
  // Animator.
  struct Call {
    std::string state, op;
  };
  std::vector<Call> calls;

  void Idle() { Note("Idle"); }
  void Destroy() { Note("Destroy"); }
  void Die() { Note("Die"); }
  void End_Opening() { Note("End_Opening"); }
  void Ready_Kick() { Note("Ready_Kick"); }
  void Sound_Light() { Note("Sound_Light"); }

 private:
  // Looks up the Animator on the object that carries this log and asks it for its state straight
  // away. Asking later would give the wrong state, since the controller may have moved on by the
  // time a test reads the calls.
  void Note(const std::string& op) {
    const eng::Animator* a = gameObject().GetComponent<eng::Animator>();
    calls.push_back({a ? a->CurrentStateName() : std::string(), op});
  }
};

}  // namespace animassets

// Each operation is registered under the same text that its method hands to Note, so a recorded op
// can be compared directly with the names in kRequired.
GL_REFLECT_SELF(animassets::EventLog) {
  r.Op("Idle", &animassets::EventLog::Idle);
  r.Op("Destroy", &animassets::EventLog::Destroy);
  r.Op("Die", &animassets::EventLog::Die);
  r.Op("End_Opening", &animassets::EventLog::End_Opening);
  r.Op("Ready_Kick", &animassets::EventLog::Ready_Kick);
  r.Op("Sound_Light", &animassets::EventLog::Sound_Light);
}

namespace animassets {
namespace {

using testsupport::ReadText;

// Strips spaces and tabs at both ends and keeps those inside. A string of nothing but blanks gives
// an empty one, which needs its own return because there is no first character to cut from.
std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Removes all backticks, wherever they stand, and then trims, so "`anim/opening` " becomes
// "anim/opening".
std::string Unquote(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '`'), s.end());
  return Trim(s);
}

// Every `name` in a cell, in order.
std::vector<std::string> Backticked(const std::string& cell) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = cell.find('`', at)) != std::string::npos) {
    const size_t end = cell.find('`', at + 1);
    // An opening backtick without a partner ends the scan, and the names found so far are kept.
    if (end == std::string::npos) break;
    out.push_back(cell.substr(at + 1, end - at - 1));
    // Continues behind the closing backtick. Starting on it would take it for the next opening one
    // and return the text between two names as a name.
    at = end + 1;
  }
  return out;
}

// The rows of the markdown table whose header row starts with `header`, as cells by column
// name.
std::vector<std::map<std::string, std::string>> TableRows(const std::string& text, const std::string& header) {
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> columns;
  auto cells = [](const std::string& l) {
    std::vector<std::string> out;
    std::string inner = Trim(l);
    // Both outer characters go before the split, so a row has to begin and end with a bar. With
    // the first bar left in, the split would yield an empty first cell and shift each value one
    // column to the right.
    inner = inner.substr(1, inner.size() - 2);  // the outer bars
    std::stringstream ss(inner);
    std::string cell;
    while (std::getline(ss, cell, '|')) out.push_back(Trim(cell));
    return out;
  };
  bool inTable = false;
  while (std::getline(in, line)) {
    if (!inTable) {
      // rfind with position 0 matches only at the start of the line, so the header text may be
      // just the first few columns. The scan stops after the first table that matches.
      if (line.rfind(header, 0) == 0) {
        columns = cells(line);
        inTable = true;
        std::getline(in, line);  // the |---| row
      }
      continue;
    }
    // The first line that does not begin with a bar closes the table, a blank line included.
    if (line.empty() || line[0] != '|') break;
    const auto c = cells(line);
    std::map<std::string, std::string> row;
    // Cells beyond the header's columns are dropped. A row that is too short lacks the keys of its
    // last columns, and the callers' row.at() then throws instead of reading an empty value.
    for (size_t i = 0; i < columns.size() && i < c.size(); ++i) row[columns[i]] = c[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

// An animated object below the root. The path is slash-separated and leaves out the root's own
// name; hidden means that it starts inactive.
struct Child {
  std::string path;
  bool hidden = false;
};
// How Build has to assemble the object for one controller: ui chooses an Image under a Canvas over
// a SpriteRenderer, and ownPicture gives the root such a component as well as its children.
struct ObjectPlan {
  bool ui = false;
  bool ownPicture = false;
  std::vector<Child> children;
};

// Everything under assets/anim, parsed once.
struct Catalogue {
  std::map<std::string, std::shared_ptr<eng::AnimationClip>> clips;  // by resource path
  std::map<std::string, std::shared_ptr<eng::ControllerData>> controllers;
  std::vector<std::string> faults;  // files the engine's readers reject
  std::string doc;
  std::map<std::string, ObjectPlan> setups;
};

// Built by the lambda on the first call and shared by the tests from then on. It is handed out
// const, and the raw pointers that FindState and ClipOf take from it stay valid because nothing is
// removed or replaced afterwards.
const Catalogue& Files() {
  static const Catalogue cat = [] {
    Catalogue c;
    for (const auto& e : fs::recursive_directory_iterator(kAssets / "anim")) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::string rel = fs::relative(e.path(), kAssets).generic_string();
      const std::string kController = ".controller.json";
      // extension() yields ".json" for clips and controllers alike, so the longer suffix tells
      // them apart. The size check comes first to keep the unsigned subtraction from wrapping on a
      // short name.
      const bool isController = rel.size() > kController.size() &&
                                rel.compare(rel.size() - kController.size(), kController.size(), kController) == 0;
      // The resource name is the path below assets without its suffix:
      // "anim/enemy/bat.controller.json" gives "anim/enemy/bat", and "anim/curtain/in.json" loses
      // the 5 characters of ".json" to give "anim/curtain/in".
      const std::string name = rel.substr(0, rel.size() - (isController ? kController.size() : 5));
      try {
        const json doc = json::parse(ReadText(e.path()));
        if (isController) {
          c.controllers[name] = eng::ParseController(doc);
        } else {
          c.clips[name] = eng::ParseClip(doc, name);
        }
      } catch (const std::exception& ex) {
        // A rejected file is noted rather than thrown, so the remaining files still load and
        // EveryFileLoadsWithTheEngineReaders can list all the faults at once.
        c.faults.push_back(rel + ": " + ex.what());
      }
    }
    c.doc = ReadText(kDoc);
    for (const auto& row : TableRows(c.doc, "| Controller | Layer |")) {
      ObjectPlan s;
      s.ui = row.at("Layer") == "UI";
      s.ownPicture = row.at("Own picture") == "yes";
      std::stringstream items(row.at("Children (animated)"));
      std::string item;
      // One cell lists several children, separated by commas. For example "`Body`, `Body/Eye`
      // (hidden)" gives Body, shown, and Body/Eye, hidden. An item without a backticked name adds
      // no child.
      while (std::getline(items, item, ',')) {
        const auto names = Backticked(item);
        if (names.empty()) continue;
        s.children.push_back({names.front(), item.find("(hidden)") != std::string::npos});
      }
      c.setups[Unquote(row.at("Controller"))] = s;
    }
    return c;
  }();
  return cat;
}

// Returns the first state of that name, or null. The pointer leads into the controller's own list,
// so the controller data must outlive it.
const eng::AnimatorState* FindState(const eng::ControllerData& c, const std::string& name) {
  for (const auto& s : c.states)
    if (s.name == name) return &s;
  return nullptr;
}

// A next state named by the controller's state takes precedence over the one in the clip. An empty
// result means that nothing follows. The clip may be null.
std::string EffectiveNext(const eng::AnimatorState& s, const eng::AnimationClip* clip) {
  if (!s.next.empty()) return s.next;
  return clip ? clip->next : std::string();
}

// Null when no clip file loaded under the name that the state gives, which covers both a misspelt
// name and a file listed in faults.
const eng::AnimationClip* ClipOf(const eng::AnimatorState& s) {
  auto it = Files().clips.find(s.clip);
  return it == Files().clips.end() ? nullptr : it->second.get();
}

// Operations the game waits for at a clip's end, or anywhere in it.
enum class At { End, Anywhere };
// The strings are compared with controller names, state names and event ops as they stand in the
// files, so a rename there needs the same change in the table below.
struct RequiredEvent {
  const char* controller;
  const char* state;
  const char* op;
  At at;
};
// Each row is checked twice: TheEventsTheGameWaitsForEndTheirClips looks for the event in the clip
// file, and EveryStatePlaysWithoutAnErrorLine expects the call to arrive while the state is
// played.
const RequiredEvent kRequired[] = {
    {"anim/enemy/mushroom", "Damage", "Idle", At::End},
    {"anim/enemy/mushroom", "Attack", "Die", At::End},  // an enemy that struck is spent
    {"anim/enemy/mushroom", "Die", "Destroy", At::End},
    {"anim/enemy/slime", "Damage", "Idle", At::End},
    {"anim/enemy/slime", "Attack", "Die", At::End},  // an enemy that struck is spent
    {"anim/enemy/slime", "Die", "Destroy", At::End},
    {"anim/enemy/bat", "Damage", "Idle", At::End},
    {"anim/enemy/bat", "Attack", "Die", At::End},  // an enemy that struck is spent
    {"anim/enemy/bat", "Die", "Destroy", At::End},
    {"anim/opening", "Page_5", "End_Opening", At::End},
    {"anim/finish/stage1", "Ready", "Ready_Kick", At::Anywhere},
    {"anim/finish/stage1", "Get", "Sound_Light", At::Anywhere},
    {"anim/finish/stage1", "Get", "End_Opening", At::End},
    {"anim/finish/stage2", "Ready", "Ready_Kick", At::Anywhere},
    {"anim/finish/stage2", "Get", "Sound_Light", At::Anywhere},
    {"anim/finish/stage2", "Get", "End_Opening", At::End},
};

// What the player sees of one animated object: each shown object's picture and transform.
struct Look {
  // Left empty, with alpha at 1, for an object without a picture component; such an object is
  // still compared by its transform.
  std::string sprite;
  float alpha = 1;
  eng::Vec3 position, scale;
};
using Pose = std::map<std::string, Look>;

// Walks down from t and stores one Look per active object. An inactive object is skipped together
// with its children, so being hidden shows up as a missing path and not as a value.
void Capture(eng::Transform& t, const std::string& path, Pose& out) {
  if (!t.gameObject().ActiveInHierarchy()) return;
  Look look;
  look.position = t.LocalPosition();
  look.scale = t.LocalScale();
  if (auto* sr = t.gameObject().GetComponent<eng::SpriteRenderer>()) {
    look.sprite = sr->Sprite();
    look.alpha = sr->Alpha();
  } else if (auto* im = t.gameObject().GetComponent<eng::Image>()) {
    look.sprite = im->Sprite();
    look.alpha = im->FrameAlpha();
  }
  out[path] = look;
  // The root is stored as "." and its children under their bare names, deeper ones as "Body/Eye".
  // These are the same paths that the set-up table uses, which keeps the failure messages
  // readable.
  for (eng::Transform* c : t.Children())
    Capture(*c, path == "." ? c->gameObject().Name() : path + "/" + c->gameObject().Name(), out);
}

bool Near(const eng::Vec3& a, const eng::Vec3& b) {
  return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

// An empty result means that the poses agree. The first loop finds objects that vanished or
// changed, the second those that appear only in got; either loop alone would miss one direction.
std::string Differences(const Pose& want, const Pose& got) {
  std::string out;
  for (const auto& [path, w] : want) {
    auto it = got.find(path);
    if (it == got.end()) {
      out += " " + path + " hidden;";
      // A vanished object has no Look to compare, so the other checks are skipped for it.
      continue;
    }
    const Look& g = it->second;
    if (g.sprite != w.sprite) out += " " + path + " shows " + g.sprite + " not " + w.sprite + ";";
    if (std::abs(g.alpha - w.alpha) > 1e-4f) out += " " + path + " alpha " + std::to_string(g.alpha) + ";";
    if (!Near(g.position, w.position)) out += " " + path + " moved;";
    if (!Near(g.scale, w.scale)) out += " " + path + " scaled;";
  }
  for (const auto& [path, g] : got)
    if (!want.count(path)) out += " " + path + " shown;";
  return out;
}

// Googletest makes a new fixture for each test, and with it a new Harness, while the parsed
// catalogue from Files() is shared between them.
class AnimAssets : public ::testing::Test {
 protected:
  // An animated object for `controller` built as the set-up table says, with the stand-in
  // receivers of its events.
  eng::GameObject* Build(const std::string& controller) {
    // Throws for a controller without a set-up row, which fails the running test.
    // StateTableAgreesWithTheFiles reports such a controller by name.
    const ObjectPlan& s = Files().setups.at(controller);
    eng::Transform* parent = nullptr;
    if (s.ui) parent = &eng::CreateObject("Canvas")->AddComponent<eng::Canvas>()->transform();
    eng::GameObject* root = eng::CreateObject("Animated", parent);
    // The root stays inactive until its children, the log and the Animator with its controller
    // name are all in place, so it first becomes active as a complete object.
    root->SetActive(false);
    auto picture = [&](eng::GameObject& o) {
      if (s.ui) {
        o.AddComponent<eng::Image>();
      } else {
        o.AddComponent<eng::SpriteRenderer>();
      }
    };
    if (s.ownPicture) picture(*root);
    for (const Child& c : s.children) {
      eng::Transform* at = &root->transform();
      std::stringstream parts(c.path);
      std::string part;
      while (std::getline(parts, part, '/')) {
        // Steps down one name at a time and reuses what is already there, so "Body" and "Body/Eye"
        // share a single Body.
        eng::Transform* next = at->Find(part);
        if (!next) {
          eng::GameObject* made = eng::CreateObject(part, at);
          // peek() gives EOF only after the last part of the path, so objects made on the way down
          // get no picture. One that needs a picture must therefore be listed before its children:
          // once it has been made in passing, it is found above and left as it is.
          if (parts.peek() == EOF) picture(*made);
          next = &made->transform();
        }
        at = next;
      }
      if (c.hidden) at->gameObject().SetActive(false);
    }
    root->AddComponent<EventLog>();
    // The controller's name is set before the object is activated below, so the Animator does not
    // become active without one.
    root->AddComponent<eng::Animator>()->Controller = controller;
    root->SetActive(true);
    return root;
  }

  // Seconds to let `state` play: past its clip's end, or a few seconds of a loop.
  static float PlayTime(const eng::AnimatorState& s) {
    // A clip that ends gets a second beyond its length, but 1.5 s at the least: 0.2 s is played
    // for 1.5 s and 2 s for 3 s. A loop has no end to wait for and gets 3 s, as does a state whose
    // clip is missing.
    const eng::AnimationClip* clip = ClipOf(s);
    if (!clip || clip->loop) return 3;
    return std::max(1.5f, clip->length + 1);
  }

  static std::vector<std::string> ErrorLines() {
    // Gathers the error lines captured so far. A test that wants only its own has to call
    // ClearCapture first.
    std::vector<std::string> out;
    for (const eng::LogLine& l : eng::Log::Captured())
      if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
  }

  eng::Harness h;
};

TEST_F(AnimAssets, EveryFileLoadsWithTheEngineReaders) {
  for (const std::string& f : Files().faults) ADD_FAILURE() << f;
  // The lower bound matters because the other tests loop over the catalogue: with an empty one,
  // most of their checks would pass without looking at anything.
  EXPECT_GE(Files().controllers.size(), 30u);
  // The loading curtain's clips are among them, unchanged in name.
  EXPECT_TRUE(Files().clips.count("anim/curtain/in"));
  EXPECT_TRUE(Files().clips.count("anim/curtain/out"));
}

TEST_F(AnimAssets, EveryPictureIsRealArt) {
  // Empties the log so that the count at the end covers only the lookups made in this test.
  eng::Log::ClearCapture();
  int pictures = 0;
  for (const auto& [name, clip] : Files().clips)
    for (const eng::ClipTrack& t : clip->tracks) {
      if (t.property != eng::ClipProperty::Sprite) continue;
      for (const std::string& sprite : t.sprites) {
        ++pictures;
        EXPECT_EQ(sprite.rfind("art/", 0), 0u) << name << ": " << sprite;
        EXPECT_NE(eng::FindArt(sprite), nullptr) << name << " shows " << sprite;
      }
    }
  // Keeps the test from passing when hardly a sprite track was read and the loops had next to
  // nothing to check.
  EXPECT_GT(pictures, 100);
  EXPECT_EQ(eng::Log::CountPrefix("Sprite not found"), 0);
}

TEST_F(AnimAssets, ControllersAndClipsNameEachOther) {
  std::set<std::string> used;
  for (const auto& [name, c] : Files().controllers) {
    SCOPED_TRACE(name);
    // ASSERT leaves the whole test, so the controllers after this one go unchecked until the fault
    // is mended. The EXPECT lines let the loop carry on.
    ASSERT_FALSE(c->states.empty());
    EXPECT_NE(FindState(*c, c->defaultState), nullptr) << "default " << c->defaultState;
    std::set<std::string> names;
    for (const auto& s : c->states) {
      // insert() reports false for a name already in the set. FindState returns only the first
      // match, so a second state of the same name could not be reached through it.
      EXPECT_TRUE(names.insert(s.name).second) << "two states " << s.name;
      ASSERT_FALSE(s.clip.empty()) << s.name;
      const eng::AnimationClip* clip = ClipOf(s);
      EXPECT_NE(clip, nullptr) << s.name << " plays " << s.clip << ", which is no clip file";
      used.insert(s.clip);
      const std::string next = EffectiveNext(s, clip);
      if (!next.empty()) {
        // The next state has to exist in the same controller, whether the state or its clip names
        // it.
        EXPECT_NE(FindState(*c, next), nullptr) << s.name << " goes on to " << next;
      }
    }
  }
  // The other direction: a clip file that no state plays is reported as well.
  for (const auto& [name, clip] : Files().clips) EXPECT_TRUE(used.count(name)) << name << " is played by no controller";
}

TEST_F(AnimAssets, StateTableAgreesWithTheFiles) {
  const auto rows = TableRows(Files().doc, "| Owner | Controller | State |");
  ASSERT_FALSE(rows.empty());
  std::set<std::pair<std::string, std::string>> listed;
  for (const auto& row : rows) {
    const std::string controller = Unquote(row.at("Controller"));
    std::string state = row.at("State");
    const bool isDefault = state.find("(default)") != std::string::npos;
    // Cuts a remark such as "Idle (default)" down to "Idle". Without a bracket find() gives npos
    // and the whole cell is kept.
    state = Trim(state.substr(0, state.find('(')));
    SCOPED_TRACE(controller + " " + state);
    listed.insert({controller, state});
    auto c = Files().controllers.find(controller);
    ASSERT_NE(c, Files().controllers.end()) << "no controller file";
    const eng::AnimatorState* s = FindState(*c->second, state);
    ASSERT_NE(s, nullptr) << "no such state in the controller";
    // Compares both ways: the default state must carry the mark, and a state that carries it must
    // be the default.
    EXPECT_EQ(isDefault, c->second->defaultState == state);
    EXPECT_EQ(Unquote(row.at("Clip")), s->clip);
    const eng::AnimationClip* clip = ClipOf(*s);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(row.at("Loop/hold"), clip->loop ? "loop" : "hold");
    // The table may round the length, as long as it stays within a millisecond or so of the file.
    EXPECT_NEAR(std::stof(row.at("Length (s)")), clip->length, 1e-3);
    const std::string next = EffectiveNext(*s, clip);
    // A long dash in the table stands for a state that nothing follows.
    EXPECT_EQ(row.at("Next"), next.empty() ? "—" : next);
    std::vector<std::string> ops;
    for (const auto& e : clip->events) ops.push_back(e.op);
    // Compares whole lists, so the order of the events and any repeated op have to match too.
    EXPECT_EQ(Backticked(row.at("Events")), ops);
  }
  // The loop above starts from the table's rows and cannot notice what the table leaves out. This
  // one starts from the files and finds controllers without a set-up row and states without a
  // state row.
  for (const auto& [name, c] : Files().controllers) {
    EXPECT_TRUE(Files().setups.count(name)) << name << " has no set-up row";
    for (const auto& s : c->states) EXPECT_TRUE(listed.count({name, s.name})) << name << " " << s.name << " has no row";
  }
}

TEST_F(AnimAssets, TheEventsTheGameWaitsForEndTheirClips) {
  for (const RequiredEvent& r : kRequired) {
    SCOPED_TRACE(std::string(r.controller) + " " + r.state + " " + r.op);
    auto c = Files().controllers.find(r.controller);
    ASSERT_NE(c, Files().controllers.end());
    const eng::AnimatorState* s = FindState(*c->second, r.state);
    ASSERT_NE(s, nullptr);
    const eng::AnimationClip* clip = ClipOf(*s);
    ASSERT_NE(clip, nullptr);
    // Finds the first event with this op. For an At::End row that same event must also be the
    // clip's last, so an earlier second call of the op would fail the pointer comparison below.
    auto e = std::find_if(clip->events.begin(), clip->events.end(), [&](const eng::ClipEvent& x) { return x.op == r.op; });
    ASSERT_NE(e, clip->events.end());
    // An At::Anywhere row is satisfied by the event being present; its time and what follows it
    // are left open.
    if (r.at == At::End) {
      EXPECT_FALSE(clip->loop) << "a loop never ends";
      // Checked through EffectiveNext, because either the state or its clip could send the
      // animation on.
      EXPECT_TRUE(EffectiveNext(*s, clip).empty()) << "the clip must end in its event, not go on";
      EXPECT_NEAR(e->time, clip->length, eng::kClipTimeSlack);
      EXPECT_EQ(&*e, &clip->events.back()) << "nothing may follow the final event";
    }
  }
}

TEST_F(AnimAssets, EveryStatePlaysWithoutAnErrorLine) {
  std::set<std::tuple<std::string, std::string, std::string>> fired;
  for (const auto& [name, c] : Files().controllers) {
    SCOPED_TRACE(name);
    // Cleared before Build, so errors logged while the object is being put together count against
    // this controller too.
    eng::Log::ClearCapture();
    eng::GameObject* obj = Build(name);
    auto* anim = obj->GetComponent<eng::Animator>();
    h.StepFrames(1);
    for (const auto& s : c->states) {
      if (!obj->ActiveSelf()) obj->SetActive(true);  // a clip that hides its object at its end
      // All states are played one after another on the same object, and Restart makes each begin
      // from the start of its clip.
      anim->Play(s.name, eng::PlayMode::Restart);
      h.StepSeconds(PlayTime(s));
    }
    for (const std::string& line : ErrorLines()) ADD_FAILURE() << line;
    // The calls are copied out before the object is destroyed, since the log is a component of it.
    for (const auto& call : obj->GetComponent<EventLog>()->calls) fired.insert({name, call.state, call.op});
    // For a UI controller the root is the Canvas that Build made. Destroying only the animated
    // object would leave one Canvas behind per controller.
    eng::Destroy(&obj->transform().Root().gameObject());
    h.StepFrames(1);
  }
  // Checked after all controllers have run. It catches an event that stands in its clip but is not
  // delivered, or is delivered while another state is current.
  for (const RequiredEvent& r : kRequired)
    EXPECT_TRUE(fired.count({r.controller, r.state, r.op})) << r.controller << " " << r.state << " never called " << r.op;
}

// Whether a state runs to its end or is cut off halfway (the girl lands in the middle of her
// damage blink), the default state afterwards looks exactly as it does at the start.
TEST_F(AnimAssets, NoStateLeavesATraceInTheDefaultPose) {
  for (const auto& [name, c] : Files().controllers) {
    SCOPED_TRACE(name);
    eng::GameObject* obj = Build(name);
    auto* anim = obj->GetComponent<eng::Animator>();
    h.StepFrames(1);
    // The reference pose, taken one frame after activation, before any state has been played by
    // hand.
    Pose rest;
    Capture(obj->transform(), ".", rest);
    for (const auto& s : c->states) {
      if (s.name == c->defaultState) continue;
      const eng::AnimationClip* clip = ClipOf(s);
      // Each state is tried at full length and, if its clip is longer than 0.1 s, also cut off at
      // 45 percent. A clip of 2 s that ends is thus left after 3 s and again after 0.9 s, each
      // time with one extra frame before.
      std::vector<float> cuts = {PlayTime(s)};
      if (clip && clip->length > 0.1f) cuts.push_back(clip->length * 0.45f);
      for (float cut : cuts) {
        if (!obj->ActiveSelf()) obj->SetActive(true);
        anim->Play(s.name, eng::PlayMode::Restart);
        h.StepFrames(1);
        h.StepSeconds(cut);
        // A clip may have switched its own object off. Then activation has to bring back the
        // default state, so both ways of returning to it are tested.
        if (obj->ActiveSelf()) {
          anim->Play(c->defaultState, eng::PlayMode::Restart);
        } else {
          obj->SetActive(true);  // shown again, it starts over in the default state
        }
        h.StepFrames(1);
        Pose back;
        Capture(obj->transform(), ".", back);
        // The expected value is the empty string, so a failure prints the list of differing
        // objects along with the cut and the state.
        EXPECT_EQ(Differences(rest, back), "") << "after " << cut << " s of " << s.name;
      }
    }
    eng::Destroy(&obj->transform().Root().gameObject());
    h.StepFrames(1);
  }
}

}  // namespace
}  // namespace animassets
