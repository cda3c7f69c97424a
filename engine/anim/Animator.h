// Plays animation states by name on its object: sprite frames, keyed position, scale, alpha
// and active flags of the object or its children, and events that call operations of the
// object's components. States and clips are data (docs/animation.md).
//
// Timing, as game code relies on it:
// - Play() only records the request; CurrentStateName() keeps the old state until the
//   animator's next update (the Animate phase of the frame), where the new state enters at
//   time 0: its first pose is applied and its events at time 0 fire. From the update after
//   that, the playhead moves by the frame time x Speed x the state's speed.
// - The default state enters at the first update after the object is shown.
// - Disabled (SetEnabled(false)), the pose freezes; enabled again, it goes on from there.
//   Hidden objects do not animate; shown again they restart in the default state unless
//   KeepStateOnDisable is set. Play() on a hidden object is ignored.
// - An event fires once each time the playhead passes its time, again on every loop.
// - A clip that ends (not looping) holds its last pose, or enters its next state at once,
//   carrying over the time left in that update.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class SpriteTarget;

// Whether playing the state that is already playing starts it again.
enum class PlayMode {
  KeepIfPlaying,  // the current state goes on; any other state starts from its beginning
  Restart,        // always from the beginning
};

class Animator : public Component {
 public:
  // Configured fields (scene data).
  std::string Controller;              // controller resource path ("anim/girl"), may be empty
  std::vector<AnimatorState> States;   // in the scene; replace controller states of the same name
  std::string Default;                 // state played at start; empty: the controller's, else the first
  float Speed = 1;                     // playback speed; 0 or less holds the playhead
  AnimUpdateMode UpdateMode = AnimUpdateMode::Normal;
  bool KeepStateOnDisable = false;     // keep the state while hidden instead of restarting it

  // Requests a state; it shows at the next update (see above). An unknown name is reported
  // once per animator and ignored.
  void Play(const std::string& state, PlayMode mode = PlayMode::KeepIfPlaying);
  // Name of the state showing now (the first layer's, for game code written that way).
  // The queries below see no state before the animator has woken.
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& state) const { return CurrentStateName() == state; }
  bool HasState(const std::string& state) const { return IndexOf(state) >= 0; }
  // True while a state is playing or requested: false once a non-looping clip has reached
  // its end and holds, and while the animator is disabled or hidden.
  bool IsPlaying() const;
  // Playhead over the clip's length: 0.5 halfway; a loop counts on (2.25 in its third pass);
  // a clip that has ended gives 1 (so does one of length 0).
  float NormalizedTime() const;
  float GetSpeed() const { return Speed; }
  void SetSpeed(float speed) { Speed = speed; }

  // Reads Controller, States and Default again (after code changed them on an animator that
  // has already woken) and starts over in the default state at the next update.
  void Reload();

  // The "Play_State" operation (event lists and messages): Play(state).
  void Play_State(const std::string& _state) { Play(_state); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // One update by `dt` seconds of the animator's clock; called by the AnimationSystem.
  void Advance(float dt);

  // Every picture its states' clips can show, with the object each shows on (the renderer
  // makes them while a scene starts, so no frame waits for one the first time it shows).
  // Empty before the animator has woken.
  struct SpriteFrames {
    GameObject* object = nullptr;
    const std::vector<std::string>* sprites = nullptr;  // art resource paths
  };
  std::vector<SpriteFrames> AllSpriteFrames();

 private:
  struct RuntimeState {
    AnimatorState def;
    std::shared_ptr<const AnimationClip> clip;  // never null: an empty clip stands in
    int next = -1;
  };
  // A track's object and its sprite target, found when the state enters.
  struct Binding {
    Handle<GameObject> object;
    Handle<Component> spriteOwner;
    SpriteTarget* sprite = nullptr;  // valid while spriteOwner is alive
  };

  void Init();
  void ResetToDefault();
  int IndexOf(const std::string& state) const;
  // Makes `state` current at time 0 and fires its events at 0; false when they hid or
  // reset this animator.
  bool Enter(int state);
  void BindTracks();
  // Fires the events whose (unrolled) times lie in (from, to]; false when an event hid or
  // reset this animator, which ends the update.
  bool FireEvents(double from, double to);
  bool FireEntryEvents();
  bool Unchanged(std::uint64_t generation) const;
  float ClipTime() const;
  void ApplyPose();
  void Warn(const std::string& text);
  std::string Who() const;

  bool initialized_ = false;
  bool tracked_ = false;  // joined the AnimationSystem
  bool resetOnShow_ = false;
  std::vector<RuntimeState> states_;
  int default_ = -1;
  int current_ = -1;
  int pending_ = -1;
  PlayMode pendingMode_ = PlayMode::KeepIfPlaying;
  bool needsEnter_ = false;  // the current state has not yet entered (first pose, events at 0)
  bool finished_ = false;    // a non-looping current state has reached its end
  double playhead_ = 0;  // seconds into the current state; loops keep counting past the length
  std::uint64_t generation_ = 0;  // bumped by every entry and reset, so an event's side effects show
  std::vector<Binding> bindings_;
  std::set<std::string> warned_;
};

}  // namespace eng
