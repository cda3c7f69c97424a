/*
 * Reads a text of timed input actions and plays them back into the game as key presses, pointer
 * events and clicks on named objects. ParseInputScript gives either all actions sorted by time or
 * an error with none. After Load, PollInput feeds the due ones to Input and sets clicks aside in
 * clicks_, which RouteInput then looks up in the world; a click thus needs both calls, in that
 * order.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Stripping the carriage return lets files with Windows line ends parse. Once b is found the last
// kept character exists too, so the length is at least 1.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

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
  // Drops the actions read so far, so a script with an error never plays in part.
  auto fail = [&](const std::string& what) {
    out.actions.clear();
    out.error = name + ":" + std::to_string(lineNo) + ": " + what;
    return out;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string timeText, action;
    words >> timeText >> action;
    InputAction a;
    a.line = lineNo;
    if (!Number(timeText, a.time) || a.time < 0)
      return fail("expected a time in seconds (0 or more), got \"" + timeText + "\"");
    if (action.empty()) return fail("expected an action after the time");
    std::vector<std::string> args;
    // The rest of the line is the path, spaces inside it included, so click is handled before the
    // remaining words are split.
    if (action == "click") {
      std::string rest;
      std::getline(words, rest);
      a.kind = InputAction::Kind::Click;
      a.path = Trim(rest);
      if (a.path.empty()) return fail("click needs the path of an object, like Canvas/Menu/Start_Btn");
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
      return fail("unknown action \"" + action + "\" (jump, back, tap, down, move, up, click)");
    }
    out.actions.push_back(a);
  }
  // PollInput stops at the first action not yet due and so needs time order. A stable sort keeps
  // lines of equal time in file order: a down and an up both at 2.0 stay down, then up.
  std::stable_sort(out.actions.begin(), out.actions.end(),
                   [](const InputAction& x, const InputAction& y) { return x.time < y.time; });
  return out;
}

void InputScriptPlayer::Load(std::vector<InputAction> actions) {
  actions_ = std::move(actions);
  next_ = 0;
  // Clicks of the previous script that were not yet routed are dropped.
  clicks_.clear();
}

void InputScriptPlayer::PollInput() {
  const double now = Time::UnscaledNow();
  // next_ only moves forward between loads, so an action fires once, and a long frame fires
  // everything it passed: with actions at 1.0 and 1.2, a step from 0.9 to 1.3 plays both.
  for (; next_ < actions_.size() && Due(actions_[next_], now); ++next_) {
    const InputAction& a = actions_[next_];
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
        clicks_.push_back(a);
        break;
    }
  }
}

void InputScriptPlayer::RouteInput() {
  // The waiting clicks are taken out first, so the loop walks a list of its own and each click is
  // tried once, whether it works or not.
  auto due = std::move(clicks_);
  clicks_.clear();
  for (const InputAction& a : due) {
    const std::string where = "Input line " + std::to_string(a.line) + ": click on \"" + a.path + "\": ";
    GameObject* obj = Engine::Current().GetWorld().Find(a.path);
    // A click that finds nothing is logged with its script line and the rest go on.
    if (!obj) {
      Log::Error(where + "no shown object there");
      continue;
    }
    switch (ui::Click(*obj)) {
      case ui::ClickResult::Clicked:
        break;
      case ui::ClickResult::Unavailable:
        Log::Error(where + "no interactable button or toggle");
        break;
      case ui::ClickResult::Missed:
        Log::Error(where + "something else covers it");
        break;
    }
  }
}

}  // namespace eng
