/*
 * Drives an enemy through two switches. Stop and Play freeze and release its animator, movers and
 * tween; Start always freezes first and releases at once only if the director is already playing.
 * IsActive guards the reactions: a hit or an attack clears it, and here only Idle sets it again,
 * so a clip that never calls Idle leaves the enemy unable to be hurt or to attack.
 */
#include "game/level/enemies/Enemy.h"

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/EnemyControl.h"
#include "game/level/enemies/Move2D.h"
#include "game/level/enemies/TweenAnimation.h"
#include "game/play/DirectorState.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(Enemy) {
  r.Field("IsActive", &Enemy::IsActive);
  r.Field("HP", &Enemy::HP);
  r.Field("IsSleep", &Enemy::IsSleep);
  r.Field("AnimSpeed", &Enemy::AnimSpeed);
  r.Field("AnimWait", &Enemy::AnimWait);
  r.Field("Attck_Effect", &Enemy::Attck_Effect);
  // Hit_Damage is overloaded, so each cast picks the version to register; the bare name would be
  // ambiguous.
  r.Op("Hit_Damage", static_cast<void (Enemy::*)()>(&Enemy::Hit_Damage));
  r.Op("Hit_Damage", static_cast<void (Enemy::*)(float)>(&Enemy::Hit_Damage));
  r.Op("Idle", &Enemy::Idle);
  r.Op("Die", &Enemy::Die);
  r.Op("Destroy", &Enemy::Destroy);
  r.Op("Attack", &Enemy::Attack);
  r.Op("Detect", &Enemy::Detect);
  r.Op("Stop", &Enemy::Stop);
  r.Op("Play", &Enemy::Play);
}

namespace {
void PlayState(const eng::Handle<eng::Animator>& ani, const std::string& state) {
  if (ani) ani->Play(state);
}
}  // namespace

void Enemy::Awake() {
  _Ani = gameObject().GetComponent<eng::Animator>();
  // Placed asleep: it wakes, with its first frame, when a level trigger shows it.
  if (IsSleep) gameObject().SetActive(false);
}

void Enemy::Start() {
  if (Attck_Effect) Attck_Effect->SetActive(false);
  if (!_Ani) return;
  _Ani->SetSpeed(AnimSpeed);
  Stop();
  // Shown in the middle of play: it joins at once instead of waiting for a start call.
  Play_Manager* director = Play_Manager::In();
  if (director && director->STATE == DirectorState::Playing) Play();
}

void Enemy::Hit_Damage() { Hit_Damage(1); }

void Enemy::Hit_Damage(float _damage) {
  // Already reacting: unhurtable until its clip calls Idle.
  if (!IsActive) return;
  IsActive = false;
  // With HP 2 a hit of 1 leaves 1 and plays "Damage"; the next leaves 0 and plays "Die".
  HP -= _damage;
  if (HP <= 0)
    Die();
  else
    PlayState(_Ani, "Damage");
}

void Enemy::Idle() {
  PlayState(_Ani, "Idle");
  IsActive = true;
}

void Enemy::Die() { PlayState(_Ani, "Die"); }

void Enemy::Destroy() { eng::Destroy(&gameObject()); }

void Enemy::Attack(eng::GameObject* _object) {
  if (!IsActive || !_object || !_object->CompareTag(Tags::Player)) return;
  PlayState(_Ani, "Attack");
  if (auto* ctrl = _object->GetComponent<PlayerControl>()) ctrl->Hit_Damage(1);
  // One touch costs the player one point, however long it lasts, until Idle rearms the enemy.
  IsActive = false;
}

void Enemy::Detect(eng::GameObject* _object) {
  // Sensing leaves IsActive alone, so the enemy can still be hurt or attack during this clip.
  if (IsActive && _object && _object->CompareTag(Tags::Player)) PlayState(_Ani, "Detect");
}

void Enemy::Stop() {
  if (_Ani) _Ani->SetEnabled(false);
  if (auto* ctrl = gameObject().GetComponent<EnemyControl>()) ctrl->SetEnabled(false);
  if (auto* walker = gameObject().GetComponent<Move2D>()) walker->SetEnabled(false);
  if (auto* motion = gameObject().GetComponent<TweenAnimation>()) motion->DOPause();
}

void Enemy::Play() {
  if (_Ani) {
    // A repeated Play restarts the wait instead of running two side by side.
    StopRoutine("Anim_CRT");
    StartRoutine(Anim_CRT(), "Anim_CRT");
  }
  // The movers start immediately; only the animator waits for AnimWait.
  if (auto* ctrl = gameObject().GetComponent<EnemyControl>()) ctrl->SetEnabled(true);
  if (auto* walker = gameObject().GetComponent<Move2D>()) walker->SetEnabled(true);
  if (auto* motion = gameObject().GetComponent<TweenAnimation>()) {
    // Tweens set on the component itself (not its authored motion) are finished first.
    eng::Tweens::KillAll(*motion, true);
    motion->DOPlay();
  }
}

eng::Routine Enemy::Anim_CRT() {
  co_await eng::Wait(AnimWait);
  // Tested again, since the animator may have gone during the wait.
  if (_Ani) _Ani->SetEnabled(true);
}
