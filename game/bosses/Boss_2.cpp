/*
 * Runs the fight as named routines that the level's operations start and stop, with tweens doing
 * the actual movement. Hovering, the taunting pattern and the arena each aim at where the girl
 * stands at that moment, then wait out fixed times that have to match the tweens they started.
 * Update stands apart: it watches for put-backs while the first tentacle creeps. The arena routine
 * ends by starting the defeat, which restores the camera target saved when the arena began and
 * gives control back.
 */
#include "game/bosses/Boss_2.h"

#include <algorithm>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/bosses/Boss2Tweens.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/play/PlayUI_Manager.h"  // Play_Manager.h uses it inline
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(Boss_2) {
  r.Field("Tentacle_1", &Boss_2::Tentacle_1);
  r.Field("Tentacle_2_0", &Boss_2::Tentacle_2_0);
  r.Field("Tentacle_2_1", &Boss_2::Tentacle_2_1);
  r.Field("Taunt_Window", &Boss_2::Taunt_Window);
  r.Field("White_Window", &Boss_2::White_Window);
  r.Field("Burning", &Boss_2::Burning);
  r.Field("Shadow_List", &Boss_2::Shadow_List);
  r.Field("Phase3_Center", &Boss_2::Phase3_Center);
  r.Field("Phase3_SideTentacleSet", &Boss_2::Phase3_SideTentacleSet);
  r.Field("Phase3_BlockSet", &Boss_2::Phase3_BlockSet);
  r.Field("Fight_FieldOfView", &Boss_2::Fight_FieldOfView);
  r.Field("Fight_ScreenX", &Boss_2::Fight_ScreenX);
  r.Field("Fight_ScreenY", &Boss_2::Fight_ScreenY);
  r.Field("Arena_View", &Boss_2::Arena_View);
  r.Field("Arena_FieldOfView", &Boss_2::Arena_FieldOfView);
  r.Field("Arena_ScreenX", &Boss_2::Arena_ScreenX);
  r.Field("Arena_ScreenY", &Boss_2::Arena_ScreenY);
  r.Field("Creep_PutBack_Gap", &Boss_2::Creep_PutBack_Gap);
  r.Op("Intro_Boss", &Boss_2::Intro_Boss);
  r.Op("Active_Boss", &Boss_2::Active_Boss);
  r.Op("Active_Tentacle_1", &Boss_2::Active_Tentacle_1);
  r.Op("Active_Phase_2", &Boss_2::Active_Phase_2);
  r.Op("End_Phase_2", &Boss_2::End_Phase_2);
  r.Op("Active_Phase_3", &Boss_2::Active_Phase_3);
  r.Op("Stop_Boss", &Boss_2::Stop_Boss);
}

namespace {

using eng::Vec3;
using namespace boss2;

void Sound(const char* name) {
  if (Sound_Manager* s = Sound_Manager::In()) s->Play(name);
}

void Show(const eng::Handle<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

eng::GameObject* ChildOf(const eng::Handle<eng::GameObject>& parent, const std::string& name) {
  if (!parent) return nullptr;
  eng::Transform* t = parent->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// The three sweeps across the arena: the first target is `start` + `step` from the centre.
struct Sweep {
  float start, step, moveTime;
  const char* state;  // played once before the sweep, or nothing
};
// Five stops each, as offsets from the centre: the first sweep lands at -30.5, -21, -11.5, -2 and
// 7.5, the second mirrors it from 30.5 to -7.5, and the third runs from -31 to 5.
constexpr Sweep kSweeps[] = {{-40, 9.5f, 0.15f, "Left"}, {40, -9.5f, 0.2f, nullptr}, {-40, 9, 0.15f, nullptr}};

void PlayOn(eng::GameObject* obj, const char* state) {
  if (!obj) return;
  if (auto* anim = obj->GetComponent<eng::Animator>()) anim->Play(state);
}

}  // namespace

void Boss_2::Start() { _Anim = gameObject().GetComponent<eng::Animator>(); }

// The creep's end, in the tentacle's local X, and its speed in units a second.
constexpr float kCreepEnd = 670;
constexpr float kCreepSpeed = 8.9f;
// Put back this far behind the tip or less, or anywhere ahead of it, she would meet it.
constexpr float kTipAhead = 6;

void Boss_2::Update() {
  Play_Manager* pm = Play_Manager::In();
  PlayerControl* ctrl = pm ? pm->Ctrl() : nullptr;
  if (!ctrl || ctrl->PutBacks() == putBacksSeen_) return;
  // The count is taken over before the creep is checked, so a put-back that happened while nothing
  // was creeping is not acted on later.
  putBacksSeen_ = ctrl->PutBacks();
  if (!creeping_ || !Tentacle_1 || !Tentacle_1->ActiveInHierarchy()) return;
  const float x = ctrl->transform().Position().x;
  const float tip = Tentacle_1->transform().Position().x;
  if (tip > x + kTipAhead) return;  // well ahead of her: she never catches it up
  // With the default gap of 14 and the girl put back at x 100, a tip at 95 or at 104 is moved to
  // 86. A tip at 80 is already far enough behind, and one at 107 was let go by the check above.
  if (x - tip >= Creep_PutBack_Gap) return;
  CreepFrom(x, Creep_PutBack_Gap, 1);
}

void Boss_2::CreepFrom(float x, float gap, float delay) {
  eng::GameObject& t = *Tentacle_1;
  // The old tweens must go first: a creep still running would keep writing the same local X and
  // undo the new position.
  eng::Tweens::KillAll(t, false);
  Vec3 local = t.transform().LocalPosition();
  // The shift is worked out in world units and added to the local X, which is right as long as the
  // parent is neither scaled nor turned along X. A tip at world 95 that should be at 86 gets -9.
  local.x += (x - gap) - t.transform().Position().x;
  t.transform().SetLocalPosition(local);
  eng::Tweens::LocalMoveX(t, kCreepEnd, kCreepSpeed).SetSpeedBased().SetEase(eng::Ease::Linear).SetDelay(delay);
}

void Boss_2::FightFraming() const {
  Play_Manager* pm = Play_Manager::In();
  if (!pm) return;
  pm->Change_CameraScreenX(Fight_ScreenX);
  pm->Change_CameraScreenY(Fight_ScreenY);
  pm->Change_CameraFieldOfView(Fight_FieldOfView);
}

// ---- where things are ----

eng::GameObject* Boss_2::PlayerObject() const {
  Play_Manager* pm = Play_Manager::In();
  Player* p = pm ? pm->_Player.Get() : nullptr;
  return p ? &p->gameObject() : nullptr;
}

// Without a girl the boss's own position stands in, so the routines that aim at her keep running.
Vec3 Boss_2::PlayerPosition() const {
  eng::GameObject* girl = PlayerObject();
  return girl ? girl->transform().Position() : transform().Position();
}

// Falls back in steps: the "Center" child, then Phase3_Center itself, then wherever the boss is
// now. SpotPosition ends here too when a "Posi_" child is not found.
Vec3 Boss_2::CentrePosition() const {
  if (eng::GameObject* c = ChildOf(Phase3_Center, "Center")) return c->transform().Position();
  return Phase3_Center ? Phase3_Center->transform().Position() : transform().Position();
}

Vec3 Boss_2::SpotPosition(int spot) const {
  if (eng::GameObject* p = ChildOf(Phase3_Center, "Posi_" + std::to_string(spot))) return p->transform().Position();
  return CentrePosition();
}

void Boss_2::PlayOnPlayer(const std::string& state) const {
  Play_Manager* pm = Play_Manager::In();
  eng::Animator* anim = nullptr;
  if (PlayerControl* c = pm ? pm->Ctrl() : nullptr) anim = c->_Anim.Get();
  if (!anim)
    if (eng::GameObject* girl = PlayerObject()) anim = girl->GetComponent<eng::Animator>();
  if (anim) anim->Play(state);
}

void Boss_2::Play(const std::string& state) {
  if (_Anim) _Anim->Play(state);
}

void Boss_2::Shake(float amount) const {
  // The shake is a routine of the Play_Manager, not of the boss, so stopping the boss's own
  // routines does not cut it short.
  if (Play_Manager* pm = Play_Manager::In()) pm->StartRoutine(pm->Shake_Camera(amount), "Shake_Camera");
}

// ---- the boss's own moves (recorded for tracing) ----

void Boss_2::Jump(Vec3 to, float duration, const char* kind) {
  moves_.push_back({eng::Time::Now(), kind, to, duration});
  eng::Tweens::Jump(gameObject(), to, 1, 1, duration);
}

void Boss_2::MoveTo(Vec3 to, float duration, const char* kind) {
  moves_.push_back({eng::Time::Now(), kind, to, duration});
  eng::Tweens::Move(gameObject(), to, duration);
}

void Boss_2::SlamDown(float duration) {
  // The recorded target is in local space, unlike those of Jump and MoveTo, because the drop
  // itself is a local one to height 2. X and Z are just where the boss was when the drop began.
  Vec3 local = transform().LocalPosition();
  local.y = 2;
  moves_.push_back({eng::Time::Now(), "slam", local, duration});
  eng::Tweens::LocalMoveY(gameObject(), 2, duration);
}

void Boss_2::FlamePuff() {
  if (!Burning) return;
  eng::GameObject* puff = CopyFlames(*Burning, transform());
  if (!puff) return;
  // The copy is switched on by hand, since Burning may still be off: the arena shows it only after
  // the puffs.
  puff->SetActive(true);
  eng::Tweens::Scale(*puff, puff->transform().LocalScale() * 3.0f, 1);
  eng::Tweens::LocalMoveY(*puff, puff->transform().LocalPosition().y + 5, 1);
  // The puff lasts one second either way. With a sprite, the end of the fade destroys it, through
  // a handle because the object may be gone by then; without one, a delayed destroy does the job.
  if (auto* sprite = puff->GetComponent<eng::SpriteRenderer>())
    FadeSprite(*sprite, 0, 1).OnComplete([copy = eng::Handle<eng::GameObject>(puff)] {
      if (copy) eng::Destroy(copy.Get());
    });
  else
    eng::Destroy(puff, 1);
}

void Boss_2::TintTentacles(float f) const {
  for (const auto* tentacle : {&Tentacle_2_0, &Tentacle_2_1}) {
    if (!*tentacle) continue;
    // Colours the sprites under each child, inactive ones included, but not a sprite on the
    // tentacle object itself. Green and blue are both set to f, so 1 is the plain picture and
    // lower values are redder.
    for (eng::Transform* child : (*tentacle)->transform().Children())
      for (eng::SpriteRenderer* s : child->gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true))
        s->SetColor({1, f, f, 1});
  }
}

void Boss_2::SetHurting(bool on) const {
  // Only trigger colliders are switched; solid ones on the boss keep their state.
  for (eng::Collider2D* c : gameObject().GetComponentsInChildren<eng::Collider2D>(true))
    if (c->IsTrigger()) c->SetEnabled(on);
}

// Returns the first two living entries of the list and skips empty ones. The limit of two matters
// to the dice drops: three spots are free in a turn, and the boss needs one of them, so a third
// shadow would have none to draw. The error is logged once, however often this is called.
std::vector<eng::GameObject*> Boss_2::Shadows() {
  std::vector<eng::GameObject*> out;
  for (const auto& s : Shadow_List)
    if (s && out.size() < 2) out.push_back(s.Get());
  if (out.size() < 2 && !shadowsReported_) {
    shadowsReported_ = true;
    eng::Log::Error(gameObject().Name() + ": Boss_2.Shadow_List holds " + std::to_string(out.size()) +
                    " shadow(s); the dice drops need two, and go on with what there is");
  }
  return out;
}

// ---- operations ----

void Boss_2::Intro_Boss() { StartRoutine(Intro_CRT(), "Intro_CRT"); }

void Boss_2::Active_Boss() {
  // Stopping by name first keeps a trigger that fires twice from leaving two hover loops pulling
  // at the boss.
  StopRoutine("Phase_1_CRT");
  StartRoutine(Phase_1_CRT(), "Phase_1_CRT");
}

void Boss_2::Active_Tentacle_1() {
  if (!Tentacle_1) return;
  eng::GameObject& t = *Tentacle_1;
  t.SetActive(true);
  Sound("Kick_Wind");
  eng::Tweens::KillAll(t);
  // Two tweens on one local X, kept apart by the delay: the lunge to 105.5 takes the first second
  // and the creep begins as it ends. The remaining 564.5 units at 8.9 a second take about 63
  // seconds.
  eng::Tweens::LocalMoveX(t, 105.5f, 1).SetEase(eng::Ease::OutBack);
  eng::Tweens::LocalMoveX(t, kCreepEnd, kCreepSpeed).SetSpeedBased().SetEase(eng::Ease::Linear).SetDelay(1);
  creeping_ = true;
}

// Three routines share the phase: one for the boss's hover, one for the pair's X and one for the
// pair's height and the taunts. The pattern stops the hover by name when it begins, moves the boss
// itself, and starts the hover again once its rounds are done.
void Boss_2::Active_Phase_2() {
  StopRoutine("Phase_1_CRT");
  StopRoutine("Phase_2_CRT");
  StartRoutine(Phase_2_CRT(), "Phase_2_CRT");
  StartRoutine(Phase_2_Tentacle_CRT(), "Phase_2_Tentacle_CRT");
  StartRoutine(Phase_2_Pattern_CRT(), "Phase_2_Pattern_CRT");
}

void Boss_2::End_Phase_2() {
  StopRoutine("Phase_2_CRT");
  StopRoutine("Phase_2_Tentacle_CRT");
  StopRoutine("Phase_2_Pattern_CRT");
  StartRoutine(Phase_1_CRT(), "Phase_1_CRT");
}

void Boss_2::Active_Phase_3() {
  StopRoutine("Phase_1_CRT");
  StopRoutine("Phase_2_Tentacle_CRT");
  StopRoutine("Phase_2_Pattern_CRT");
  // Clearing here makes Moves() begin with the arena's first jump.
  moves_.clear();
  Jump(CentrePosition(), 1);
  Play_Manager* pm = Play_Manager::In();
  if (pm) pm->Trigger_Stop();
  Sound("Girl/Girl_Surprise");
  PlayOnPlayer("Surprize");
  Shake(1.5f);
  Sound("Boss2/Crash");
  // From here on Update leaves the first tentacle where it is, even if she is put back in the
  // arena.
  creeping_ = false;
  if (pm) {
    eng::FollowCamera* cam = pm->_VirtualCamera.Get();
    // Must be read before the follow target changes below; Clear_CRT uses it to return the camera
    // to what it followed before. It stays empty without a camera, and the girl is followed
    // instead.
    followBeforeArena_ = cam ? cam->Follow : eng::Handle<eng::GameObject>();
    if (Arena_View) {
      pm->Change_CameraFollow(Arena_View.Get());
      // Not through the director, which would remember it: a retry starts before the arena,
      // in the fight's own framing.
      if (cam) {
        for (auto [field, to] : {std::pair{&eng::FollowCamera::ScreenX, Arena_ScreenX},
                                 std::pair{&eng::FollowCamera::ScreenY, Arena_ScreenY},
                                 std::pair{&eng::FollowCamera::FieldOfView, Arena_FieldOfView}}) {
          // Each pass tweens one camera field over two seconds through a member pointer. The
          // pointer is copied into the lambdas by name because a structured binding cannot be
          // captured directly before C++20.
          eng::FollowCamera* c = cam;
          eng::Tweens::To<float>(
              cam, [c, f = field] { return c->*f; }, [c, f = field](float v) { c->*f = v; }, to, 2.0f);
        }
      }
    } else {
      pm->Change_CameraFollow(Phase3_Center.Get());
    }
  }
  if (Phase3_SideTentacleSet) eng::Tweens::LocalMoveY(*Phase3_SideTentacleSet, 20, 0.2f);
  StartRoutine(Phase_3_CRT(), "Phase_3_CRT");
}

void Boss_2::Stop_Boss() {
  // Stopping routines does not stop tweens already started, and the creep was never part of a
  // routine. That is why the tentacles' tweens are killed separately below.
  StopAllRoutines();
  creeping_ = false;
  eng::Log::Info("stop boss");
  for (const auto* t : {&Tentacle_1, &Tentacle_2_0, &Tentacle_2_1})
    if (*t) eng::Tweens::KillAll(**t, false);
}

// ---- entrance and hovering ----

eng::Routine Boss_2::Intro_CRT() {
  // The waits add up to 13.5 seconds between the stop and the return of control. The camera and
  // music change only at the end, so the banner and the crash play in the old framing.
  if (Play_Manager* pm = Play_Manager::In()) {
    pm->Trigger_Stop();
    pm->Trigger_BossIn();
  }
  co_await eng::Wait(6.5f);
  Sound("Girl/Girl_Laugh");
  PlayOnPlayer("Laugh");
  co_await eng::Wait(3);
  Play("Ride");
  co_await eng::Wait(0.5f);
  Sound("Girl/Girl_Surprise");
  PlayOnPlayer("Surprize");
  Sound("Boss2/Crash");
  Shake(1.5f);
  co_await eng::Wait(0.5f);
  co_await eng::Wait(3);
  FightFraming();
  if (Sound_Manager* s = Sound_Manager::In()) s->BGM("Boss_2", 0);
  if (Remember* mem = Remember::In()) mem->Set(RunKeys::PlayBgm, "Boss_2");
  if (Play_Manager* pm = Play_Manager::In()) pm->Trigger_Play();
}

// Both hovers start themselves anew each second until stopped by name; one loop under the
// same name does the same.
eng::Routine Boss_2::Phase_1_CRT() {
  for (;;) {
    Play("Idle");
    const Vec3 girl = PlayerPosition();
    // The landing point is fixed when the hop starts, so the boss trails a running girl by up to a
    // second. If she is at 100 and runs 8 units in that second, it lands at 110, only 2 ahead of
    // her.
    eng::Tweens::Jump(gameObject(), {girl.x + 10, 20, girl.z}, 1, 1, 1);
    co_await eng::Wait(1);
  }
}

eng::Routine Boss_2::Phase_2_CRT() {
  for (;;) {
    Play("Idle");
    const Vec3 girl = PlayerPosition();
    // The same hop as in phase 1, but farther ahead of her and lower, at height 7 instead of 20.
    eng::Tweens::Jump(gameObject(), {girl.x + 25, 7, girl.z}, 1, 1, 1);
    co_await eng::Wait(1);
  }
}

// ---- phase 2: the taunting pair ----

eng::Routine Boss_2::Phase_2_Tentacle_CRT() {
  for (;;) {
    const float x = PlayerPosition().x;
    for (const auto* t : {&Tentacle_2_0, &Tentacle_2_1}) {
      if (!*t) continue;
      // Only X is written and the current Y is read back each frame, because the pattern routine
      // tweens the height of the same objects. Writing a stored height here would cancel its
      // strikes.
      Vec3 p = (*t)->transform().Position();
      p.x = x;
      (*t)->transform().SetPosition(p);
    }
    co_await eng::EndOfFrame();
  }
}

eng::Routine Boss_2::Phase_2_Pattern_CRT() {
  auto setHeight = [](const eng::Handle<eng::GameObject>& t, float y) {
    if (!t) return;
    Vec3 p = t->transform().Position();
    p.y = y;
    t->transform().SetPosition(p);
  };
  auto moveHeight = [](const eng::Handle<eng::GameObject>& t, float y, float d) {
    if (t) eng::Tweens::MoveY(*t, y, d);
  };
  Show(Tentacle_2_0, true);
  Show(Tentacle_2_1, true);
  // The starting heights are set outright, before the tweens, so the pair enters from far above
  // and below whatever an earlier run left behind.
  setHeight(Tentacle_2_0, 50);
  setHeight(Tentacle_2_1, -20);
  // The hover would start a new hop each second and pull against the moves below, so it stays off
  // until the pattern ends.
  StopRoutine("Phase_2_CRT");
  {
    const Vec3 girl = PlayerPosition();
    eng::Tweens::Jump(gameObject(), {girl.x + 25, 7, girl.z}, 1, 1, 1);
  }
  moveHeight(Tentacle_2_0, 38, 1);
  moveHeight(Tentacle_2_1, -18, 1);
  co_await eng::Wait(1);

  if (Taunt_Window) {
    Taunt_Window->SetActive(true);
    if (auto* group = Taunt_Window->GetComponent<eng::CanvasGroup>()) {
      group->SetAlpha(0);
      eng::Tweens::Fade(*group, 0.5f, 0.5f);
    }
  }
  // The length of one half round in seconds. It loses 0.0015 after each half, so it falls from 0.5
  // to 0.41 over the thirty rounds, which together last about 27.3 seconds.
  float w = 0.5f;
  int n = 0;
  for (;;) {
    // Taunt: the upper tentacle comes down on her.
    Sound("Boss2/Taunt");
    Play("Taunt");
    if (Taunt_Window) {
      // The turn there and back lasts twice w, 1 second in the first round, while the round itself
      // lasts 0.9985 because its second half is shorter. The last turn is therefore still running
      // when the next begins, and has to be killed first.
      eng::Tweens::KillAll(*Taunt_Window);
      eng::Tweens::LocalRotate(*Taunt_Window, {0, 180, 0}, w).SetEase(eng::Ease::Linear).SetLoops(2, eng::LoopType::Yoyo);
    }
    StopRoutine("Phase_2_CRT");
    {
      const float r = eng::Random::Range(15.0f, 30.0f);
      const Vec3 girl = PlayerPosition();
      eng::Tweens::Move(gameObject(), {girl.x + r, 2, transform().Position().z}, w);
    }
    // The pair moves as one: 23 and -22 here, 35 and -10 in the rise. The opening stays 45 units
    // high and shifts by 12, so one side threatens her while the other draws away.
    moveHeight(Tentacle_2_0, 23, w);
    moveHeight(Tentacle_2_1, -22, w);
    co_await eng::Wait(w);

    // Rise: the lower one comes up under her.
    w -= 0.0015f;
    StopRoutine("Phase_2_CRT");
    {
      const float r = eng::Random::Range(15.0f, 30.0f);
      const Vec3 girl = PlayerPosition();
      eng::Tweens::Move(gameObject(), {girl.x + r, 12, transform().Position().z}, w);
    }
    moveHeight(Tentacle_2_0, 35, w);
    moveHeight(Tentacle_2_1, -10, w);
    co_await eng::Wait(w);

    // The pair reddens as the pattern speeds up.
    w -= 0.0015f;
    // The value is (40 - n) / 30: about 1.33 in the first round, 1 at n = 10 and about 0.37 in the
    // last. The pair therefore begins to redden only after the eleventh round.
    TintTentacles(static_cast<float>(40 - n) * 0.033333335f);
    ++n;
    if (n < 30) continue;
    Show(Taunt_Window, false);
    StartRoutine(Phase_2_CRT(), "Phase_2_CRT");
    // The pair leaves the way it came but stays active, and Phase_2_Tentacle_CRT goes on keeping
    // it at her X until another operation stops that routine.
    moveHeight(Tentacle_2_0, 50, 1);
    moveHeight(Tentacle_2_1, -50, 1);
    co_return;
  }
}

// ---- phase 3: the arena ----

eng::Routine Boss_2::Phase_3_CRT() {
  co_await eng::Wait(0.5f);
  // Without a block set the loop runs over an empty list, and the arena starts without blocks.
  for (eng::Transform* block : Phase3_BlockSet ? Phase3_BlockSet->transform().Children() : std::vector<eng::Transform*>{})
    eng::Tweens::LocalMoveY(block->gameObject(), 1.5f, 0.2f).SetEase(eng::Ease::InExpo);
  co_await eng::Wait(0.1f);

  Shake(1.5f);
  Sound("Boss2/Crash");
  Sound("Boss2/Buff");
  Sound("Gril/Girl_Kono");
  // Three puffs half a second apart come before the lasting flames. Counting the waits around
  // them, she is halted for 2.6 seconds of this routine before Trigger_Play.
  for (int i = 0; i < 3; ++i) {
    FlamePuff();
    co_await eng::Wait(0.5f);
  }
  Show(Burning, true);
  co_await eng::Wait(0.5f);
  PlayOnPlayer("Idle");
  if (Play_Manager* pm = Play_Manager::In()) pm->Trigger_Play();
  co_await eng::Wait(0.5f);

  // Five slams on her, the three sweeps and the dice drops, then ten slams more.
  for (int round = 0; round < 2; ++round) {
    const int slams = round == 0 ? 5 : 10;
    for (int i = 0; i < slams; ++i) {
      // A slam on her: hop over her, wind up, drop.
      Play("Idle");
      // Her X is read once, at the start of the hop. The hop and the wind-up take 1.2 seconds
      // before the drop, and that is her time to get out from under it. One slam lasts 1.6 seconds
      // in all.
      const Vec3 girl = PlayerPosition();
      const Vec3 c = CentrePosition();
      Jump({girl.x, c.y, c.z}, 0.4f);
      co_await eng::Wait(0.4f);
      Sound("Boss2/Pang");
      Play("Pang");
      co_await eng::Wait(0.8f);
      Sound("Boss2/Crash");
      Sound("Gril/Girl_Kono");
      Play("Drop");
      Shake(0.5f);
      SlamDown(0.2f);
      co_await eng::Wait(0.4f);
    }
    // The second round consists of its ten slams alone and goes straight to the ending.
    if (round == 1) break;

    Jump(CentrePosition(), 1);
    co_await eng::Wait(2);

    const Vec3 c = CentrePosition();
    for (const Sweep& sweep : kSweeps) {
      if (sweep.state) Play(sweep.state);
      // Starts one step outside the first stop, because the loop adds the step before it moves.
      float x = c.x + sweep.start;
      for (int k = 0; k < 5; ++k) {
        x += sweep.step;
        const Vec3 target{x, c.y, c.z};
        // The move takes 0.15 or 0.2 seconds and has to fit in the 0.3 second wait, so the boss is
        // in place before it winds up. Each stop takes 0.9 seconds, a whole sweep 4.5.
        MoveTo(target, sweep.moveTime);
        co_await eng::Wait(0.3f);
        Sound("Boss2/Pang");
        Play("Pang");
        co_await eng::Wait(0.3f);
        Sound("Boss2/Crash");
        Sound("Gril/Girl_Kono");
        Play("Drop");
        Shake(0.5f);
        SlamDown(0.15f);
        co_await eng::Wait(0.15f);
        Play("Idle");
        // The slam left the boss at local height 2. Returning to the same target lifts it to the
        // centre's height again before it moves on sideways.
        Jump(target, 0.15f, "idle jump back");
        co_await eng::Wait(0.15f);
      }
    }
    Play("Idle");
    Jump(CentrePosition(), 1);
    co_await eng::Wait(1);

    // Dice drops: the boss and its two shadows take three of the four spots.
    Sound("Boss2/Buff");
    // Held by handle across the waits: a shadow removed meanwhile just drops out.
    std::vector<eng::Handle<eng::GameObject>> shadows;
    for (eng::GameObject* shadow : Shadows()) shadows.emplace_back(shadow);
    for (const auto& shadow : shadows) shadow->SetActive(true);
    dice_.clear();
    for (int turn = 0; turn < 4; ++turn) {
      // Draws the spot left open this turn and draws again if it was open before, so over the four
      // turns each spot is open exactly once. At most three are used up when a draw is made, so
      // the search can end.
      int empty = eng::Random::Range(0, 4);
      while (std::find(dice_.begin(), dice_.end(), empty) != dice_.end()) empty = eng::Random::Range(0, 4);
      dice_.push_back(empty);
      std::vector<int> free;
      for (int spot = 0; spot < 4; ++spot)
        if (spot != empty) free.push_back(spot);
      std::vector<eng::Handle<eng::GameObject>> droppers{eng::Handle<eng::GameObject>(&gameObject())};
      droppers.insert(droppers.end(), shadows.begin(), shadows.end());
      for (const auto& d : droppers) {
        if (!d) continue;
        // Drawing from the list and erasing the choice keeps two droppers off one spot. With empty
        // spot 2, the list is 0, 1, 3; if the boss draws index 1 it takes spot 1, and the shadows
        // share 0 and 3. With fewer shadows, more spots than the recorded one stay open.
        const int pick = eng::Random::Range(0, static_cast<int>(free.size()));
        const Vec3 to = SpotPosition(free[static_cast<size_t>(pick)]);
        free.erase(free.begin() + pick);
        if (d.Get() == &gameObject())
          MoveTo(to, 1, "dice");
        else
          eng::Tweens::Move(*d, to, 1);
      }
      // The flight to the spots takes 1 second. That leaves 3 seconds to read the layout in the
      // first turn and 1.5 in the later ones.
      if (turn == 0) {
        co_await eng::Wait(1.5f);
        co_await eng::Wait(2.5f);
      } else {
        co_await eng::Wait(2.5f);
      }
      Sound("Boss2/Crash");
      Sound("Gril/Girl_Kono");
      Shake(0.5f);
      for (const auto& d : droppers) {
        if (!d) continue;
        PlayOn(d.Get(), "Drop");
        if (d.Get() == &gameObject())
          SlamDown(0.2f);
        else
          eng::Tweens::LocalMoveY(*d, 2, 0.2f);
      }
      co_await eng::Wait(1);
      // Read once after the drop, so all droppers rise to the same world height. The drop was in
      // local height, so the rise cannot simply reverse it.
      const float centreHeight = CentrePosition().y;
      for (const auto& d : droppers) {
        if (!d) continue;
        PlayOn(d.Get(), "Idle");
        eng::Tweens::MoveY(*d, centreHeight, 1);
      }
      co_await eng::Wait(1);
    }
    for (const auto& shadow : shadows)
      for (const char* part : {"Sprite", "Burning"})
        if (eng::Transform* t = shadow ? shadow->transform().Find(part) : nullptr)
          if (auto* sprite = t->gameObject().GetComponent<eng::SpriteRenderer>()) FadeSprite(*sprite, 0, 0.5f);
    // Matches the fade above: the shadows are switched off only when it has run its course.
    co_await eng::Wait(0.5f);
    for (const auto& shadow : shadows)
      if (shadow) shadow->SetActive(false);
  }

  Jump(CentrePosition(), 1);
  co_await eng::Wait(1);
  StartRoutine(Clear_CRT(), "Clear_CRT");
}

// ---- defeat ----

eng::Routine Boss_2::Clear_CRT() {
  SetHurting(false);
  Play_Manager* pm = Play_Manager::In();
  if (pm) pm->Trigger_Stop();
  PlayOnPlayer("Idle");
  Play("Fall");
  const Vec3 c = CentrePosition();
  // The fall to the centre takes 2 seconds, the same as the wait below, so the tumble starts from
  // a known place.
  Jump(c, 2);
  if (Burning)
    if (auto* sprite = Burning->GetComponent<eng::SpriteRenderer>()) FadeSprite(*sprite, 0, 0.5f);
  co_await eng::Wait(2);

  if (White_Window) {
    White_Window->SetActive(true);
    if (auto* image = White_Window->GetComponent<eng::Image>()) {
      image->SetColor({1, 1, 1, 0});
      eng::Tweens::Fade(*image, 1, 4);
    }
  }
  Play("Fall");
  Vec3 target{c.x - 30, c.y, c.z};
  MoveTo(target, 0.3f);
  Sound("Boss2/Crash");
  Shake(0.3f);
  co_await eng::Wait(0.3f);

  for (int bounce = 0; bounce < 8; ++bounce) {
    // Swings between 30 left and 30 right of the centre. It starts at -30, and eight bounces, an
    // even number, bring it back there. The height is drawn from the centre's each time, from 20
    // below to 5 above, so it does not drift.
    target.x += bounce % 2 == 0 ? 60.0f : -60.0f;
    Sound("Boss2/Crash");
    Shake(0.3f);
    target.y = c.y + eng::Random::Range(-20.0f, 5.0f);
    MoveTo(target, 0.3f);
    co_await eng::Wait(0.3f);
  }

  Sound("Boss2/Crash");
  target.y = 100;
  // From -30 this ends 120 right of the centre at height 100, which carries the boss away up and
  // to the right.
  target.x += 150;
  MoveTo(target, 0.3f);
  co_await eng::Wait(1);

  // The camera changes 3.7 seconds into the 4 second fade to white, so the jump happens behind an
  // almost finished flash. The fade back starts a second later, when the white is complete.
  PlayOnPlayer("Idle");
  if (pm) {
    // Back to what watched her run before the arena: the girl, or what keeps to her.
    pm->Change_CameraFollow(followBeforeArena_ ? followBeforeArena_.Get() : PlayerObject());
    // With Arena_View the arena's framing was written straight to the camera, so the fight's
    // values have to be set again. Without it they were left as they were.
    if (Arena_View) FightFraming();
  }
  co_await eng::Wait(1);

  if (White_Window)
    if (auto* image = White_Window->GetComponent<eng::Image>()) eng::Tweens::Fade(*image, 0, 1);
  for (const auto* set : {&Phase3_BlockSet, &Phase3_SideTentacleSet})
    if (*set) eng::Tweens::LocalMoveY(**set, -20, 5).SetEase(eng::Ease::InBack);
  // Ten shakes half a second apart last the 5 seconds that the blocks and side tentacles need to
  // sink. Two quiet seconds follow before she can move.
  for (int i = 0; i < 10; ++i) {
    Shake(0.5f);
    co_await eng::Wait(0.5f);
  }
  co_await eng::Wait(2);
  // She may have been running back across the arena: the way on is towards the goal.
  if (PlayerControl* c = pm ? pm->Ctrl() : nullptr; c && c->moveX < 0) c->moveX = -c->moveX;
  if (pm) pm->Trigger_Play();
}
