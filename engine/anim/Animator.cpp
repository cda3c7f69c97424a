/*
 * Plays clips as named states of one object: it moves a playhead, fires the clip's events and
 * writes the pose to the bound objects. Init builds the states from the controller file and the
 * component's own list. Play only notes a request, which the next Advance takes up before it
 * either enters a state or spends the frame's time. Events run other code that may restart, hide
 * or reload this animator, so generation_ is raised on each reset, entry and disable. Code that
 * has called out compares it and stops if it moved.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace eng {

GL_REFLECT(Animator) {
  r.Field("Controller", &Animator::Controller);
  r.Field("States", &Animator::States);
  r.Field("Default", &Animator::Default);
  r.Field("Speed", &Animator::Speed);
  r.EnumField("UpdateMode", &Animator::UpdateMode,
              {{"Normal", AnimUpdateMode::Normal}, {"UnscaledTime", AnimUpdateMode::UnscaledTime}});
  r.Field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
  r.Op("Play_State", &Animator::Play_State);
}

namespace {

// Stands in for a clip that is missing or failed to load, so a state's clip is never null. With no
// tracks and zero length, such a state changes nothing and ends at once, going on to its next
// state if it has one.
const std::shared_ptr<const AnimationClip>& EmptyClip() {
  static const std::shared_ptr<const AnimationClip> clip = std::make_shared<AnimationClip>();
  return clip;
}

// Past this many loops in one update only the last ones fire their events.
constexpr long kMaxLoopsPerUpdate = 64;
// A chain of clips that end at once (zero length) stops after this many entries per update.
constexpr int kMaxEntriesPerUpdate = 8;

}  // namespace

void Animator::Awake() { Init(); }

// Runs from Awake or from the first Play, whichever comes first, so a state can be requested
// before the component has woken.
void Animator::Init() {
  if (initialized_) return;
  initialized_ = true;
  AnimationSystem& system = AnimationSystem::Get();
  // Kept apart from initialized_, which Reload clears: a second Track call would make the system
  // advance this animator twice per frame.
  if (!tracked_) system.Track(*this);
  tracked_ = true;

  std::vector<AnimatorState> defs;
  std::string defaultName = Default;
  bool controllerFailed = false;  // already reported; an empty animator is no news then
  if (!Controller.empty()) {
    if (auto data = system.Controller(Controller)) {
      defs = data->states;
      if (defaultName.empty()) defaultName = data->defaultState;
    } else {
      controllerFailed = true;
    }
  }
  // A state listed on the component replaces the controller's state of the same name as a whole,
  // not field by field. A new name is added at the end.
  for (const AnimatorState& s : States) {
    auto same = std::find_if(defs.begin(), defs.end(), [&](const AnimatorState& d) { return d.name == s.name; });
    if (same != defs.end()) {
      *same = s;
    } else {
      defs.push_back(s);
    }
  }

  for (AnimatorState& d : defs) {
    RuntimeState rs;
    rs.clip = system.Clip(d.clip);
    if (!rs.clip) rs.clip = EmptyClip();
    rs.def = std::move(d);
    states_.push_back(std::move(rs));
  }
  // Needs a second pass, because a state may go on to one that stands later in the list. The
  // state's own `next` wins over the one in its clip.
  for (RuntimeState& s : states_) {
    const std::string& next = s.def.next.empty() ? s.clip->next : s.def.next;
    if (next.empty()) continue;
    s.next = IndexOf(next);
    if (s.next < 0) Warn("state \"" + s.def.name + "\" goes on to \"" + next + "\", which is not one of its states");
  }

  if (states_.empty()) {
    if (!controllerFailed) Warn("no states (set \"Controller\" or \"States\")");
  } else if (defaultName.empty()) {
    default_ = 0;
  } else {
    default_ = IndexOf(defaultName);
    if (default_ < 0) {
      Warn("no default state \"" + defaultName + "\"; \"" + states_.front().def.name + "\" plays instead");
      default_ = 0;
    }
  }
  ResetToDefault();
}

// Rebuilds the states from the component's current fields. Clips and controllers still come from
// the system's caches, so their files are not read again. References into states_ do not survive
// this call.
void Animator::Reload() {
  initialized_ = false;
  states_.clear();
  default_ = -1;
  Init();
}

// Writes no pose itself: needsEnter_ makes the next Advance enter the default state, which binds
// the tracks and fires the entry events.
void Animator::ResetToDefault() {
  current_ = default_;
  pending_ = -1;
  needsEnter_ = current_ >= 0;
  finished_ = false;
  playhead_ = 0;
  bindings_.clear();
  ++generation_;
}

void Animator::OnEnable() {
  if (resetOnShow_) {
    resetOnShow_ = false;
    ResetToDefault();
  }
}

void Animator::OnDisable() {
  // Disabling only the component freezes the pose; hiding the object restarts it when shown.
  if (!gameObject().ActiveInHierarchy() && !KeepStateOnDisable) resetOnShow_ = true;
  // Also catches an operation that hides and shows the object again within one event: the object
  // looks active afterwards, but the number has moved.
  ++generation_;
}

int Animator::IndexOf(const std::string& state) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].def.name == state) return static_cast<int>(i);
  return -1;
}

// Requests to a hidden object are dropped, not kept for when it is shown.
void Animator::Play(const std::string& state, PlayMode mode) {
  if (!gameObject().ActiveInHierarchy()) return;
  Init();
  const int index = IndexOf(state);
  if (index < 0) {
    Warn("no state \"" + state + "\"");
    return;
  }
  if (mode == PlayMode::Restart) {
    pending_ = index;
    pendingMode_ = PlayMode::Restart;
    return;
  }
  // Leaves the earlier request's mode alone, so a pending Restart is not weakened by a later
  // KeepIfPlaying for the same state.
  if (pending_ == index) return;
  // This also holds for a state that has reached its end: KeepIfPlaying does not run it again,
  // only Restart does.
  if (index == current_) {
    pending_ = -1;  // the current state goes on; an earlier request this frame is dropped
    return;
  }
  pending_ = index;
  pendingMode_ = PlayMode::KeepIfPlaying;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return current_ < 0 ? none : states_[static_cast<size_t>(current_)].def.name;
}

bool Animator::IsPlaying() const {
  if (!IsActiveAndEnabled() || (current_ < 0 && pending_ < 0)) return false;
  // A state that is requested or not yet entered counts as playing, so a caller that asks right
  // after Play does not take it for finished.
  if (pending_ >= 0 || needsEnter_) return true;
  return states_[static_cast<size_t>(current_)].clip->loop || !finished_;
}

// The playhead of a looping clip is not wrapped, so the result counts loops: 2.5 is halfway
// through the third pass. A clip without length counts as complete.
float Animator::NormalizedTime() const {
  if (current_ < 0) return 0;
  const float length = states_[static_cast<size_t>(current_)].clip->length;
  if (length <= 0) return 1;
  return static_cast<float>(playhead_ / length);
}

bool Animator::Unchanged(std::uint64_t generation) const { return generation_ == generation && IsActiveAndEnabled(); }

void Animator::Advance(float dt) {
  if (!initialized_ || !IsActiveAndEnabled()) return;
  if (pending_ >= 0) {
    current_ = pending_;
    pending_ = -1;
    needsEnter_ = true;
  }
  if (current_ < 0) return;
  // The frame that enters a state spends none of its time, so the clip's start is shown before the
  // playhead moves.
  if (needsEnter_) {
    needsEnter_ = false;
    if (Enter(current_)) ApplyPose();
    return;
  }

  double budget = dt;  // seconds of the animator's clock still to play in this update
  for (int entries = 0; entries <= kMaxEntriesPerUpdate; ++entries) {
    // `s` points into states_, which an event can clear through Reload. When FireEvents or Enter
    // returns false, leave at once without touching it.
    const RuntimeState& s = states_[static_cast<size_t>(current_)];
    const AnimationClip& clip = *s.clip;
    // Negative speeds count as 0: the clip stands still, it does not run backwards.
    const double rate = static_cast<double>(std::max(0.0f, Speed)) * std::max(0.0f, s.def.speed);
    if (rate <= 0 || budget <= 0 || finished_) break;
    const double from = playhead_;
    const double to = from + budget * rate;
    if (clip.loop) {
      if (clip.length <= 0) break;  // a still pose
      playhead_ = to;
      if (!FireEvents(from, to)) return;
      break;
    }
    if (to + kClipTimeSlack < clip.length) {
      playhead_ = to;
      if (!FireEvents(from, to)) return;
      break;
    }
    playhead_ = clip.length;
    // Set before the last events fire, so an operation they call already sees the state as ended.
    finished_ = true;
    if (!FireEvents(from, clip.length)) return;
    // The counter reaches 8, but this break comes before Enter, so one update enters at most eight
    // states and drops the time left over.
    if (s.next < 0 || entries == kMaxEntriesPerUpdate) break;
    // Converts the overshoot back to clock time, as the next state may have another speed. At rate
    // 2, from 0.45 with 0.1 s to play, `to` is 0.65; a clip of 0.5 leaves 0.15 / 2 = 0.075 s.
    budget = std::max(0.0, (to - clip.length) / rate);
    if (!Enter(s.next)) return;
  }
  // Only the state reached last is posed. States passed through within this update leave their
  // events but no pose.
  ApplyPose();
}

// Returns false when an entry event changed the animator; the caller must then not apply a pose.
bool Animator::Enter(int state) {
  current_ = state;
  playhead_ = 0;
  finished_ = false;
  // A request for the state now entering is met by this entry.
  if (pending_ == state && pendingMode_ == PlayMode::KeepIfPlaying) pending_ = -1;
  ++generation_;
  BindTracks();
  return FireEntryEvents();
}

// Covers all states, not just the current one. The results point into the clips and at live
// objects, so use them at once.
std::vector<Animator::SpriteFrames> Animator::AllSpriteFrames() {
  std::vector<SpriteFrames> out;
  for (const RuntimeState& state : states_)
    for (const ClipTrack& track : state.clip->tracks) {
      if (track.property != ClipProperty::Sprite || track.sprites.empty()) continue;
      Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
      if (t) out.push_back({&t->gameObject(), &track.sprites});
    }
  return out;
}

// Looks the objects up anew on each entry, so children added since are found. bindings_ stays
// parallel to the clip's tracks; a child that is not found leaves an empty binding, which
// ApplyPose skips.
void Animator::BindTracks() {
  const AnimationClip& clip = *states_[static_cast<size_t>(current_)].clip;
  bindings_.assign(clip.tracks.size(), Binding{});
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const ClipTrack& track = clip.tracks[i];
    GameObject* obj = &gameObject();
    if (!track.path.empty()) {
      Transform* t = transform().Find(track.path);
      if (!t) {
        Warn("clip " + clip.name + " animates \"" + track.path + "\", which is not a child");
        continue;
      }
      obj = &t->gameObject();
    }
    Binding& b = bindings_[i];
    b.object = obj;
    if (track.property != ClipProperty::Sprite && track.property != ClipProperty::Alpha) continue;
    for (const auto& c : obj->Components())
      if (auto* target = dynamic_cast<SpriteTarget*>(c.get())) {
        // The handle guards the plain pointer beside it: b.sprite may be used only while
        // spriteOwner is alive.
        b.spriteOwner = Handle<Component>(c.get());
        b.sprite = target;
        break;
      }
    if (!b.sprite) Warn("clip " + clip.name + " sets the picture of \"" + obj->Name() + "\", which has no sprite or image");
  }
}

bool Animator::FireEntryEvents() {
  // A copy of the pointer, not a reference: it keeps the event list alive if an operation reloads
  // the animator during the loop.
  const std::shared_ptr<const AnimationClip> clip = states_[static_cast<size_t>(current_)].clip;
  const std::uint64_t generation = generation_;
  for (const ClipEvent& e : clip->events) {
    if (e.time > kClipTimeSlack) break;
    eng::SendMessage(gameObject(), e.op, e.arg);
    if (!Unchanged(generation)) return false;
  }
  return true;
}

// Fires what lies after `from` and up to `to`, both moved by the slack, so neighbouring updates
// neither repeat nor skip an event. Those at the very start belong to FireEntryEvents.
bool Animator::FireEvents(double from, double to) {
  const std::shared_ptr<const AnimationClip> clip = states_[static_cast<size_t>(current_)].clip;
  if (clip->events.empty()) return true;
  const std::uint64_t generation = generation_;
  const double lo = from + kClipTimeSlack, hi = to + kClipTimeSlack;
  const double length = clip->length;
  long first = 0, last = 0;
  if (clip->loop && length > 0) {
    // Finds which passes of the loop the step touches. With length 1, a step from 0.9 to 1.2
    // covers passes 0 and 1; an event at 0.1 is too early in pass 0 and fires at 1.1 in pass 1.
    first = static_cast<long>(std::floor(lo / length));
    last = static_cast<long>(std::floor(hi / length));
    first = std::max(first, last - kMaxLoopsPerUpdate);
  }
  for (long pass = first; pass <= last; ++pass) {
    for (const ClipEvent& e : clip->events) {
      const double at = static_cast<double>(pass) * length + e.time;
      if (at <= lo || at > hi) continue;
      eng::SendMessage(gameObject(), e.op, e.arg);
      if (!Unchanged(generation)) return false;
    }
  }
  return true;
}

float Animator::ClipTime() const {
  const AnimationClip& clip = *states_[static_cast<size_t>(current_)].clip;
  if (clip.loop && clip.length > 0) {
    // Wrapped so that a playhead a hair short of a loop's end shows the loop's start, as
    // the events of that start have fired.
    const double t = std::fmod(playhead_ + kClipTimeSlack, static_cast<double>(clip.length)) - kClipTimeSlack;
    // Taking the slack off again can fall just below zero: with length 1, a playhead of 0.999995
    // gives -0.000005, which becomes 0.
    return static_cast<float>(std::max(0.0, t));
  }
  return static_cast<float>(std::min(playhead_, static_cast<double>(clip.length)));
}

void Animator::ApplyPose() {
  const AnimationClip& clip = *states_[static_cast<size_t>(current_)].clip;
  const float t = ClipTime();
  const std::uint64_t generation = generation_;
  for (size_t i = 0; i < clip.tracks.size() && i < bindings_.size(); ++i) {
    const ClipTrack& track = clip.tracks[i];
    const Binding& b = bindings_[i];
    GameObject* obj = b.object.Get();
    if (!obj) continue;
    Transform& tr = obj->transform();
    switch (track.property) {
      case ClipProperty::Sprite:
        if (b.spriteOwner) b.sprite->SetSpriteFrame(track.sprites[track.StepIndex(t)]);
        break;
      case ClipProperty::Alpha:
        if (b.spriteOwner) b.sprite->SetFrameAlpha(track.NumberAt(t));
        break;
      case ClipProperty::Position: {
        Vec3 p = track.VectorAt(t);
        if (track.keepZ) p.z = tr.LocalPosition().z;
        tr.SetLocalPosition(p);
        break;
      }
      case ClipProperty::Scale: {
        Vec3 s = track.VectorAt(t);
        if (track.keepZ) s.z = tr.LocalScale().z;
        tr.SetLocalScale(s);
        break;
      }
      case ClipProperty::Active: {
        const bool on = track.flags[track.StepIndex(t)] != 0;
        // Skipping an unchanged flag matters, as this runs on each update and SetActive can set
        // off enable and disable handling.
        if (obj->ActiveSelf() == on) break;
        obj->SetActive(on);
        if (!Unchanged(generation)) return;  // the clip hid its own object
        break;
      }
    }
  }
}

// Each text is logged once per animator; otherwise a missing child would be reported again at
// every entry of its state.
void Animator::Warn(const std::string& text) {
  if (warned_.insert(text).second) Log::Error("Animator on " + Who() + ": " + text);
}

std::string Animator::Who() const { return transform().Path(); }

}  // namespace eng
