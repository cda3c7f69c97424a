/*
 * Reads a text of timed actions and plays it back as input. ParseInputScript makes an InputAction
 * of each action line and sorts them by time between scene lines. InputScriptPlayer walks that
 * list with one index: PollInput passes due keys and pointer events to Input but parks clicks in
 * clicks_, and RouteInput then looks up their objects and taps them. A scene action holds back
 * everything behind it until that scene has started, and its start becomes the new zero for times.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Cutting '\r' lets files with Windows line ends parse the same.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Takes what strtod takes, "1e1" and "-5" included, as long as the whole text is used up: "5s"
// fails. Callers check the range.
bool Number(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Actions due by `now` fire in the frame that ends then; the tolerance absorbs the
// rounding of a sum of float frame times.
bool Due(const InputAction& a, double now) { return a.time <= now + 1e-6; }

}  // namespace

InputScript ParseInputScript(const std::string& text, const std::string& name) {
  InputScript out;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    // A script with an error yields no actions at all, rather than those before the bad line.
    out.actions.clear();
    out.error = name + ":" + std::to_string(lineNo) + ": " + what;
    return out;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // A '#' after a space starts a comment to the end of the line.
    if (const size_t hash = line.find(" #"); hash != std::string::npos) line = Trim(line.substr(0, hash));
    // A '#' with no space or tab before it belongs to the name, so "1 click Menu/Item#2" keeps its
    // whole path.
    if (const size_t hash = line.find("\t#"); hash != std::string::npos) line = Trim(line.substr(0, hash));
    std::istringstream words(line);
    std::string timeText, action;
    words >> timeText >> action;
    InputAction a;
    a.line = lineNo;
    if (!Number(timeText, a.time) || a.time < 0)
      return fail("expected a time in seconds (0 or more), got \"" + timeText + "\"");
    if (action.empty()) return fail("expected an action after the time");
    std::vector<std::string> args;
    // A scene name or an object path runs to the end of the line: names may hold spaces.
    if (action == "scene" || action == "click") {
      const bool scene = action == "scene";
      std::string rest;
      // Takes up where >> stopped, so `rest` begins with the space before the name, which Trim
      // cuts; spaces inside the name stay as they are.
      std::getline(words, rest);
      a.kind = scene ? InputAction::Kind::Scene : InputAction::Kind::Click;
      a.path = Trim(rest);
      if (a.path.empty())
        return fail(scene ? "scene needs the name of a scene, like Level_1_1"
                          : "click needs the path of an object, like Canvas/Menu/Start_Btn");
      out.actions.push_back(a);
      continue;
    }
    for (std::string w; words >> w;) args.push_back(w);
    if (action == "jump" || action == "back") {
      if (!args.empty()) return fail(action + " takes nothing after it");
      a.kind = action == "jump" ? InputAction::Kind::Jump : InputAction::Kind::Back;
    } else if (action == "tap" || action == "down" || action == "move" || action == "up") {
      double x = 0, y = 0;
      if (args.size() != 2 || !Number(args[0], x) || !Number(args[1], y))
        return fail(action + " needs a canvas point: X Y (0..1600 and 0..900, y down)");
      a.kind = action == "tap"    ? InputAction::Kind::Tap
               : action == "down" ? InputAction::Kind::Down
               : action == "move" ? InputAction::Kind::Move
                                  : InputAction::Kind::Up;
      a.point = {static_cast<float>(x), static_cast<float>(y)};
    } else {
      return fail("unknown action \"" + action + "\" (jump, back, tap, down, move, up, click, scene)");
    }
    out.actions.push_back(a);
  }
  // Times count from the start or from the last scene line: sort each stretch on its own.
  auto by_time = [](const InputAction& x, const InputAction& y) { return x.time < y.time; };
  // For example "3 jump", "1 back", "0 scene B", "2 jump" becomes back, jump, scene B, jump. Scene
  // lines stay in place, and their own times are not used in playback. The sort must be stable so
  // that a down and an up at the same time keep their order in the file.
  auto from = out.actions.begin();
  for (auto it = out.actions.begin();; ++it) {
    if (it == out.actions.end() || it->kind == InputAction::Kind::Scene) {
      std::stable_sort(from, it, by_time);
      if (it == out.actions.end()) break;
      from = it + 1;
    }
  }
  return out;
}

void InputScriptPlayer::Load(std::vector<InputAction> actions) {
  actions_ = std::move(actions);
  next_ = 0;
  clicks_.clear();
  failures_ = 0;
  base_ = 0;
  // The scene active now does not satisfy a scene line at the top of the script; one that starts
  // later does.
  sceneSeen_ = Engine::HasCurrent() ? Engine::Current().Scenes().ActiveId() : 0;
}

void InputScriptPlayer::PollInput() {
  const double now = Time::UnscaledNow();
  const SceneManager& scenes = Engine::Current().Scenes();
  // One pass can fire several actions. It stops at the first that is not due, which is enough
  // because the rest of the stretch is sorted by time.
  for (; next_ < actions_.size(); ++next_) {
    const InputAction& a = actions_[next_];
    if (a.kind == InputAction::Kind::Scene) {
      // Only a switch after the action before it (or after the start) counts.
      if (scenes.ActiveId() == sceneSeen_ || scenes.ActiveName() != a.path) break;
      // Marks this start as used, so two scene lines in a row wait for two switches.
      sceneSeen_ = scenes.ActiveId();
      // Time zero is the start of the frame that first sees the scene. Seen at 5.0 s in a frame of
      // 0.5 s, base_ is 4.5, and an action at 0.5 fires in this same pass.
      base_ = now - Time::UnscaledDelta();
      Log::Info("Input line " + std::to_string(a.line) + ": scene " + a.path + " started");
      continue;
    }
    if (!Due(a, now - base_)) break;
    // Any switch up to this action is now behind it and cannot satisfy a later scene line.
    sceneSeen_ = scenes.ActiveId();
    switch (a.kind) {
      case InputAction::Kind::Jump:
        Input::PressKey(Key::Jump);
        break;
      case InputAction::Kind::Back:
        Input::PressKey(Key::Back);
        break;
      case InputAction::Kind::Tap:
        Input::QueuePointer({PointerPhase::Down, a.point});
        Input::QueuePointer({PointerPhase::Up, a.point});
        break;
      case InputAction::Kind::Down:
        Input::QueuePointer({PointerPhase::Down, a.point});
        break;
      case InputAction::Kind::Move:
        Input::QueuePointer({PointerPhase::Move, a.point});
        break;
      case InputAction::Kind::Up:
        Input::QueuePointer({PointerPhase::Up, a.point});
        break;
      case InputAction::Kind::Click:
        // Only stored here; nothing is tapped until RouteInput runs.
        clicks_.push_back(a);
        break;
      case InputAction::Kind::Scene:
        break;
    }
  }
}

void InputScriptPlayer::RouteInput() {
  // The list is taken over first, so the loop does not depend on clicks_ should a tap change it. A
  // moved-from vector has no promised content, hence the clear.
  auto due = std::move(clicks_);
  clicks_.clear();
  for (const InputAction& a : due) {
    const std::string line = "Input line " + std::to_string(a.line) + ": ";
    // Hidden objects are found too, so that the error says "not shown" rather than "no such object".
    GameObject* obj = Engine::Current().GetWorld().FindByPath(a.path, true);
    const ui::TapCheck check = obj ? ui::CanTap(*obj) : ui::TapCheck{};
    // A click that cannot land is counted and logged with its script line, and the remaining
    // clicks still run.
    if (!obj || check.result != ui::ClickResult::Clicked) {
      ++failures_;
      Log::Error(line + "click on \"" + a.path + "\": " + (obj ? ui::Describe(check.result) : "no such object"));
      continue;
    }
    ui::Click(*obj);
    Log::Info(line + "tapped \"" + a.path + "\" at " + std::to_string(static_cast<int>(std::lround(check.point.x))) +
              " " + std::to_string(static_cast<int>(std::lround(check.point.y))));
  }
}

}  // namespace eng
