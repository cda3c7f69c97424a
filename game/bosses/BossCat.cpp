/*
 * Runs the cat as a chain of routines, most of which start the next as their last act.
 * BackJump_CRT leads to Run_CRT, which restarts itself until a cue or a draw hands over to
 * Attack_CRT or ChulsanJump_CRT; the attack returns through BackJump_CRT, the drop straight to
 * running. Scripted moves are Step values: DoStep starts their tweens and returns at once, and the
 * calling routine waits out the step's time. Attack_3_CRT plays its table once and starts nothing
 * after it, and AttackAfterHide_CRT ends by destroying the object.
 */
#include "game/bosses/BossCat.h"

#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Sound_Manager.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"

GL_REFLECT(BossCat) {
  r.Field("Phase", &BossCat::Phase);
  r.Field("BuCatRideBaby_Per", &BossCat::BuCatRideBaby_Per);
  r.Field("Attack_Per", &BossCat::Attack_Per);
  r.Field("Chulsan_Per", &BossCat::Chulsan_Per);
  r.Field("Cat_Prefab", &BossCat::Cat_Prefab);
  r.Field("RideBuCatBaby_Prefab", &BossCat::RideBuCatBaby_Prefab);
  r.Field("Spawn_On_Cue", &BossCat::Spawn_On_Cue);
  r.Field("Hold", &BossCat::Hold);
  r.Op("Active_Boss", &BossCat::Active_Boss);
  r.Op("Active_Boss_2", &BossCat::Active_Boss_2);
  r.Op("Active_Boss_3", &BossCat::Active_Boss_3);
  r.Op("Out_Boss", &BossCat::Out_Boss);
  r.Op("Stop_Boss", &BossCat::Stop_Boss);
  r.Op("Drop_Kitten", &BossCat::Drop_Kitten);
  r.Op("Drop_RideBaby", &BossCat::Drop_RideBaby);
  r.Op("Attack_Boss", &BossCat::Attack_Boss);
  r.Op("Hold_Boss", &BossCat::Hold_Boss);
  r.Op("Free_Boss", &BossCat::Free_Boss);
}

namespace {

constexpr const char* kJumpSound = "BossCat/BossCat_Jump";
constexpr const char* kSpinSound = "BossCat/BossCat_Spin";

// An empty sweep spins the cat on the spot, and a negative one carries it behind her. The wait may
// be shorter than the spin: 5760 degrees over 1 second with a wait of 0.9 lets the next step begin
// a tenth of a second early, and Spin then takes over the turning.
BossCat::Step Roll(float angle, float time, std::optional<float> sweep, float sweepTime, float wait, bool reset = false,
                   std::optional<float> place = {}, bool sound = true) {
  BossCat::Step s;
  s.sound = sound ? kSpinSound : "";
  s.place = place;
  s.reset = reset;
  s.spin = angle;
  s.spinTime = time;
  s.sweepTo = sweep;
  s.sweepTime = sweepTime;
  s.wait = wait;
  return s;
}

// The wait equals the jump time, so the next step begins as the cat lands.
BossCat::Step Leap(float height, int hops) {
  BossCat::Step s;
  s.anim = "Spin";
  s.sound = kJumpSound;
  s.jumpTo = 33;
  s.jumpHeight = height;
  s.jumpHops = hops;
  s.jumpTime = 1;
  s.wait = 1;
  return s;
}

BossCat::Step Pause(const char* anim, float place, float wait) {
  BossCat::Step s;
  s.anim = anim;
  s.place = place;
  s.wait = wait;
  return s;
}

// One pass of the spin attack before its rolls: leap ahead, then spin on the spot.
std::vector<BossCat::Step> Opening() { return {Leap(5, 2), Roll(2880, 0.5f, {}, 0, 0.5f)}; }

// The spin attack's rolls: phase 2 rolls back short of her and then three more times,
// every other phase rolls once, far past her.
BossCat::Step AttackRoll(int phase, int roll) {
  if (phase != 2) return Roll(11520, 1.5f, -20, 1.0f, 1.5f, true, {}, false);
  // Indexed by roll, which Attack_CRT keeps within 0 to 3. Roll 0 alone resets the rotation and
  // stays silent, because it follows straight on from the opening spin and its sound.
  static const float kTo[] = {2, 50, 2, 60};
  static const float kTime[] = {0.8f, 1.5f, 0.8f, 1.5f};
  return Roll(11520, 1.5f, kTo[roll], kTime[roll], 1.5f, roll == 0, {}, roll != 0);
}

// Five rolls of a round of the third phase: back, ahead, back, ahead, and past her.
void Rolls(std::vector<BossCat::Step>& s, bool firstReset, std::optional<float> place, bool firstSound) {
  s.push_back(Roll(5760, 0.9f, 0, 0.8f, 0.9f, firstReset, place, firstSound));
  s.push_back(Roll(5760, 1, 45, 0.9f, 0.9f));
  s.push_back(Roll(5760, 1, 0, 0.8f, 0.9f));
  s.push_back(Roll(5760, 1, 45, 0.9f, 0.9f));
  s.push_back(Roll(5760, 1, -10, 0.8f, 0.9f));
}

}  // namespace

// Built on first use and shared from then on. The count is 2 opening steps, 5 more in round one,
// 11 in round two (2 + 5 + 3 + 1) and 19 in round three (2 + 5 + 3 + 5 + 3 + 1), which makes 37.
const std::vector<BossCat::Step>& BossCat::Phase3_Steps() {
  static const std::vector<Step> steps = [] {
    std::vector<Step> s = Opening();
    // Round one: long rolls.
    s.push_back(Roll(11520, 1, 0, 0.8f, 1, true, {}, false));
    s.push_back(Roll(11520, 1, 45, 1, 1));
    s.push_back(Roll(11520, 1, 0, 0.8f, 1));
    s.push_back(Roll(11520, 1, 55, 1, 1));
    s.push_back(Pause("Idle", 40, 3));
    // Round two: quicker rolls, then three charges from ahead.
    s.push_back(Leap(6, 4));
    s.push_back(Roll(2880, 0.5f, {}, 0, 0.5f));
    Rolls(s, true, {}, false);
    for (int i = 0; i < 3; ++i) s.push_back(Roll(11520, 1, -10, 0.8f, 0.9f, false, 40));
    s.push_back(Pause("Idle", 40, 3));
    // Round three: the same, faster charges, and it all again.
    s.push_back(Leap(7, 7));
    s.push_back(Roll(2880, 0.5f, {}, 0, 0.5f));
    Rolls(s, true, {}, false);
    s.push_back(Roll(11520, 1, -10, 0.8f, 0.8f, false, 40));
    s.push_back(Roll(11520, 1, -10, 0.8f, 0.8f, false, 40));
    s.push_back(Roll(11520, 1, -10, 0.8f, 0.8f, false, 50));
    // The charges before this end with a sweep to her far side, so the first of these rolls puts
    // the cat 40 ahead again.
    Rolls(s, true, 40, true);
    for (int i = 0; i < 3; ++i) s.push_back(Roll(11520, 1, -10, 0.8f, 0.8f, false, 40));
    s.push_back(Pause("End", 60, 3));
    return s;
  }();
  return steps;
}

void BossCat::Awake() { anim_ = gameObject().GetComponent<eng::Animator>(); }

float BossCat::Draw() const { return draw_ ? draw_() : eng::Random::Range(0.0f, 100.0f); }

namespace {
// Looks her up afresh on each call. The scene search is the fallback for when there is no director
// or its player is unset.
eng::Transform* Girl() {
  Play_Manager* director = Play_Manager::In();
  if (director && director->_Player) return &director->_Player->transform();
  if (Player* p = eng::FindObjectOfType<Player>()) return &p->transform();
  return nullptr;
}
}  // namespace

// With no girl found, the cat's own x stands in, so offsets count from the cat: a jump to +33 then
// moves it 33 from where it is.
float BossCat::PlayerX() const {
  eng::Transform* t = Girl();
  return t ? t->LocalPosition().x : transform().LocalPosition().x;
}

float BossCat::PlayerWorldX() const {
  eng::Transform* t = Girl();
  return t ? t->Position().x : transform().Position().x;
}

void BossCat::PlayAnim(const std::string& state) {
  if (anim_) anim_->Play(state);
}

void BossCat::Sound(const std::string& name) const {
  if (Sound_Manager* s = Sound_Manager::In()) s->Play(name);
}

void BossCat::JumpTo(float x, float height, int hops, float duration, bool linear) {
  const eng::Vec3 p = transform().LocalPosition();
  eng::Tween t = eng::Tweens::LocalJump(gameObject(), {x, p.y, p.z}, height, hops, duration);
  if (linear) t.SetEase(eng::Ease::Linear);
}

// The angle is the rotation to end at, not an amount to add. After a reset, 2880 shows eight full
// turns; from a remainder of 90 it shows seven and three quarters.
void BossCat::Spin(float angle, float duration, bool reset) {
  eng::Vec3 e = transform().LocalEuler();
  // A turn read back is within one revolution, so every spin shows all its turns, even one
  // that ends where the last one did.
  e.z = reset ? 0.0f : std::fmod(e.z, 360.0f);
  transform().SetLocalEuler(e);
  // A spin that starts before the last one ends takes over the turning from it.
  spin_.Kill(false);
  spin_ = eng::Tweens::LocalRotate(gameObject(), {e.x, e.y, angle}, duration, eng::RotateMode::FastBeyond360)
              .SetEase(eng::Ease::Linear);
}

void BossCat::SweepTo(float x, float duration) { eng::Tweens::LocalMoveX(gameObject(), x, duration); }

void BossCat::PlaceAt(float x) {
  const eng::Vec3 p = transform().LocalPosition();
  transform().SetLocalPosition({x, p.y, 0});
}

// Her x is read once, so all offsets of a step share one base. Placing comes before the tweens,
// which then start from the new spot: with her at 100, a place of 40 and a sweep of -10 put the
// cat at 140 and roll it to 90.
void BossCat::DoStep(const Step& s) {
  const float px = PlayerX();
  if (!s.anim.empty()) PlayAnim(s.anim);
  if (!s.sound.empty()) Sound(s.sound);
  if (s.place) PlaceAt(px + *s.place);
  if (s.jumpTo) JumpTo(px + *s.jumpTo, s.jumpHeight, s.jumpHops, s.jumpTime, true);
  if (s.spin != 0) Spin(s.spin, s.spinTime, s.reset);
  if (s.sweepTo) SweepTo(px + *s.sweepTo, s.sweepTime);
}

// ---- phases ----

void BossCat::Active_Boss() {
  // Draws end at 100, so 105 leaves the rarer kitten to cues alone. With the default draws, each
  // running pass has about 1 chance in 100 of an attack and 4 in 100 of a drop.
  BuCatRideBaby_Per = 105;
  Attack_Per = 99;
  Chulsan_Per = 95;
  StartRoutine(BackJump_CRT(), "BackJump_CRT");
}

void BossCat::Active_Boss_2() {
  Phase = 2;
  // An uncued drop is now the rarer kitten about 40 times in 100; a running pass attacks on draws
  // above 98.5 and drops on those from there down to 90.
  BuCatRideBaby_Per = 60;
  Attack_Per = 98.5f;
  Chulsan_Per = 90;
  StartRoutine(BackJump_CRT(), "BackJump_CRT");
}

void BossCat::Active_Boss_3() {
  Phase = 3;
  StartRoutine(Attack_3_CRT(), "Attack_3_CRT");
}

// The old chain is stopped first, or it would go on starting moves of its own during the exit.
void BossCat::Out_Boss() {
  StopAllRoutines();
  StartRoutine(AttackAfterHide_CRT(), "AttackAfterHide_CRT");
}

// Waiting cues are cleared too, so none comes up in a phase started later. Nothing follows the
// leap: the cat stays idle until another phase or exit call.
void BossCat::Stop_Boss() {
  StopAllRoutines();
  pendingDrop_ = -1;
  pendingAttack_ = false;
  PlayAnim("Spin");
  const eng::Vec3 p = transform().LocalPosition();
  eng::Tweens::LocalJump(gameObject(), {p.x, p.y + 30, p.z}, 1, 1, 2);
}

// Cues are only notes that Run_CRT picks up on its next pass. A second drop cue arriving before
// the first is taken replaces it, so one kitten falls, not two.
void BossCat::Drop_Kitten() { pendingDrop_ = 0; }
void BossCat::Drop_RideBaby() { pendingDrop_ = 1; }
void BossCat::Attack_Boss() { pendingAttack_ = true; }

// ---- routines ----

eng::Routine BossCat::BackJump_CRT() {
  PlayAnim("Jump");
  JumpTo(PlayerX() + 33, 1, 1, 0.5f, false);
  co_await eng::Wait(0.5f);
  StartRun();
}

// The lead is measured once, after the landing, and then held: a cat at 133 with her at 100 keeps
// running 33 ahead.
void BossCat::StartRun() {
  StartRoutine(Run_CRT(transform().Position().x - PlayerWorldX()), "Run_CRT");
}

// One pass places the cat, waits for the end of the frame and then decides what follows. The same
// distance is handed to the next pass, so the lead does not drift.
eng::Routine BossCat::Run_CRT(float _distanceX) {
  PlayAnim("Idle");
  eng::Vec3 p = transform().Position();
  p.x = PlayerWorldX() + _distanceX;
  transform().SetPosition(p);
  co_await eng::EndOfFrame();
  // A cue waits for the cat to be running, so a drop never cuts a roll short.
  if (pendingDrop_ >= 0) {
    const int drop = pendingDrop_;
    pendingDrop_ = -1;
    StartRoutine(ChulsanJump_CRT(drop), "ChulsanJump_CRT");
    co_return;
  }
  // Drops are tested first, so when both cues wait, the attack stays noted until the drop has
  // returned to running. Both tests stand before Hold, which blocks the draws alone.
  if (pendingAttack_) {
    pendingAttack_ = false;
    StartRoutine(Attack_CRT(), "Attack_CRT");
    co_return;
  }
  if (!Hold) {
    // One draw serves both tests. With limits of 99 and 95, a draw of 99.5 attacks, 97 drops a
    // kitten and 50 runs on.
    const float r = Draw();
    if (r > Attack_Per) {
      StartRoutine(Attack_CRT(), "Attack_CRT");
      co_return;
    }
    if (r > Chulsan_Per && !Spawn_On_Cue) {
      StartRoutine(ChulsanJump_CRT(), "ChulsanJump_CRT");
      co_return;
    }
  }
  StartRoutine(Run_CRT(_distanceX), "Run_CRT");
}

eng::Routine BossCat::Attack_CRT() {
  for (const Step& s : Opening()) {
    DoStep(s);
    co_await eng::Wait(s.wait);
  }
  // Each roll reads the phase as it starts: a second phase begun mid-attack shows at once.
  for (int roll = 0; roll < 4; ++roll) {
    // Phase 1 throughout gives a single roll; a change to phase 2 during that roll adds the other
    // three, at +50, +2 and +60.
    if (roll > 0 && Phase != 2) break;
    const Step s = AttackRoll(Phase, roll);
    DoStep(s);
    co_await eng::Wait(s.wait);
  }
  const Step rest = Pause("Idle", 40, 1);
  DoStep(rest);
  co_await eng::Wait(rest.wait);
  StartRoutine(BackJump_CRT(), "BackJump_CRT");
}

eng::Routine BossCat::ChulsanJump_CRT(int _drop) {
  JumpTo(PlayerX() + 36, 5, 1, 0.5f, false);
  co_await eng::Wait(0.2f);
  Sound("BossCat/BossCat_Bubble");
  // A named drop skips the draw. Otherwise a limit of 60 makes a draw of 75 the rarer kitten and
  // 40 the usual one.
  const bool rare = _drop < 0 ? BuCatRideBaby_Per < Draw() : _drop == 1;
  const eng::Prefab& which = rare ? RideBuCatBaby_Prefab : Cat_Prefab;
  // An unset prefab or a failed copy leaves the count alone, and the cat still goes back to
  // running.
  if (which.Valid()) {
    // A new object of the level, not the cat's child: it stays where it lands.
    if (eng::GameObject* copy = eng::Instantiate(which)) {
      copy->transform().SetPosition(transform().Position());
      ++drops_;
    }
  }
  // The rarer drop takes 1.1 seconds in all before the run resumes, the usual one 0.8.
  if (rare) {
    co_await eng::Wait(0.3f);
  }
  co_await eng::Wait(0.6f);
  StartRun();
}

eng::Routine BossCat::AttackAfterHide_CRT() {
  PlayAnim("Spin");
  {
    // Straight up to height 30: the jump's end names the height, not a rise.
    const eng::Vec3 p = transform().LocalPosition();
    eng::Tweens::LocalJump(gameObject(), {p.x, 30, p.z}, 10, 1, 1).SetEase(eng::Ease::Linear);
  }
  co_await eng::Wait(1);
  Sound(kJumpSound);
  {
    // Her x is read after the second spent rising, so the cat comes down ahead of where she is
    // now.
    const eng::Vec3 p = transform().LocalPosition();
    eng::Tweens::LocalJump(gameObject(), {PlayerX() + 33, 0, p.z}, 5, 1, 0.5f);
  }
  co_await eng::Wait(0.5f);
  Sound(kSpinSound);
  Spin(2880, 0.5f, false);
  co_await eng::Wait(0.5f);
  Spin(11520, 1.5f, true);
  // This sweep counts from the cat, not from her: landing at +33 and rolling 40 back ends 7 behind
  // where she was when the leap down began.
  SweepTo(transform().LocalPosition().x - 40, 1.5f);
  co_await eng::Wait(1.5f);
  eng::Destroy(&gameObject());
}

eng::Routine BossCat::Attack_3_CRT() {
  step3_ = 0;
  for (const Step& s : Phase3_Steps()) {
    // Raised before the step starts, so the first step reads as 1.
    ++step3_;
    DoStep(s);
    co_await eng::Wait(s.wait);
  }
  step3_ = 0;
}
