/*
 * Directs one level from scene load to clear, knock-down or exit. Start launches two routines:
 * Start_CRT restores what the last try left, names the level and plays the intro before handing
 * over to the player, while PlayTimer_CRT advances the clock only while STATE is Playing. STATE
 * also decides whether hits and coins count, so the steps that end a run set it before they store
 * the time. Run memory (Remember, RunMemory) carries checkpoint, clock, coins and camera into the
 * next try, whereas Data_Manager holds the lasting records, written to slot "0". Player, camera
 * and UI are looked up again at each use and skipped when absent.
 */
#include "game/play/Play_Manager.h"

#include <cstdint>
#include <exception>
#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleBurst.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Afterimage.h"
#include "engine/render/MaterialTween.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SceneHelpers.h"
#include "game/foundation/Sound_Manager.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/Enemy.h"
#include "game/level/enemies/EnemyBoss.h"
#include "game/level/pickups/ClearTree.h"
#include "game/level/pickups/GoldLeaf.h"
#include "game/level/triggers/CheckPoint.h"
#include "game/level/triggers/SendOnTrigger.h"
#include "game/persistence/Data_Manager.h"
#include "game/play/DirectorState.h"
#include "game/play/PlayUI_Manager.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"
#include "game/services/GooglePlay_Manager.h"

namespace {

// Without a Remember the answer is the empty text, which callers treat like an unset key: Go_Main
// then finds no "Boss" and heads for "Main".
std::string RememberGet(const std::string& key) {
  Remember* r = Remember::In();
  return r ? r->Get(key) : std::string();
}

// Starts with one empty part, so the result has at least one entry even for empty text. Two
// separators in a row give an empty part between them.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == sep)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// Each camera value has its own tween, so that a trigger setting two values keeps both.
eng::Tween TweenCameraValue(eng::FollowCamera& cam, float eng::FollowCamera::*value, float end) {
  eng::FollowCamera* c = &cam;
  // The lambdas copy the camera pointer and the member pointer because the tween calls them after
  // this function has returned, when its own locals are gone.
  return eng::Tweens::To<float>(
      &cam, [c, value] { return c->*value; }, [c, value](float v) { c->*value = v; }, end, 2.0f);
}

}  // namespace

// The text names are independent of the C++ names: renaming a method here keeps its registered
// name, while changing the string changes what a lookup by name must ask for.
GL_REFLECT(Play_Manager) {
  r.Field("STATE", &Play_Manager::STATE);
  r.Field("_VirtualCamera", &Play_Manager::_VirtualCamera);
  r.Field("_Player", &Play_Manager::_Player);
  r.Field("_UI", &Play_Manager::_UI);
  r.Field("HP", &Play_Manager::HP);
  r.Field("PlayTime", &Play_Manager::PlayTime);
  r.Field("SpriteGlow_Mat", &Play_Manager::SpriteGlow_Mat);
  r.Field("SpriteOutline_Mat", &Play_Manager::SpriteOutline_Mat);
  r.Field("Gra", &Play_Manager::Gra);
  r.Op("Hit_Damage", &Play_Manager::Hit_Damage);
  r.Op("Shout_Hit", &Play_Manager::Shout_Hit);
  r.Op("Clear", &Play_Manager::Clear);
  r.Op("Go_Main", &Play_Manager::Go_Main);
  r.Op("Trigger_Warning", &Play_Manager::Trigger_Warning);
  r.Op("Trigger_BossIn", &Play_Manager::Trigger_BossIn);
  r.Op("Trigger_Stop", &Play_Manager::Trigger_Stop);
  r.Op("Trigger_Play", &Play_Manager::Trigger_Play);
  r.Op("Reverse", &Play_Manager::Reverse);
  r.Op("Warning_Ururu", &Play_Manager::Warning_Ururu);
  r.Op("Click_Jump", &Play_Manager::Click_Jump);
  r.Op("Play_SFX", &Play_Manager::Play_SFX);
  r.Op("Re_Game", &Play_Manager::Re_Game);
  r.Op("Change_CameraScreenX", &Play_Manager::Change_CameraScreenX);
  r.Op("Change_CameraScreenY", &Play_Manager::Change_CameraScreenY);
  r.Op("Change_CameraFieldOfView", &Play_Manager::Change_CameraFieldOfView);
  r.Op("Change_CameraFollow", &Play_Manager::Change_CameraFollow);
  r.Op("Shake_Camera", &Play_Manager::Shake_Camera);
}

// Runs ahead of Start, so the UI is in place before the routines launched there write to it. A UI
// assigned in the scene is kept.
void Play_Manager::Awake() {
  if (!_UI) _UI = PlayUI_Manager::In();
}

void Play_Manager::Start() {
  // A level always has these two; say so once instead of failing later in silence.
  if (!_Player) _Player = eng::FindObjectOfType<Player>();
  // Ctrl() is null without a Player as well as without a PlayerControl, so one check covers both,
  // but _Player must have been looked up first. Missing only logs; the routines below still start.
  if (!Ctrl()) Missing("player character with Player and PlayerControl (Play_Manager._Player)");
  if (!_VirtualCamera) _VirtualCamera = eng::FindObjectOfType<eng::FollowCamera>();
  if (!_VirtualCamera) Missing("follow camera (Play_Manager._VirtualCamera)");
  StartRoutine(Start_CRT(), "Start_CRT");
  StartRoutine(PlayTimer_CRT(), "PlayTimer_CRT");
}

void Play_Manager::Missing(const std::string& piece) const {
  eng::Log::Error(eng::Engine::Current().Scenes().ActiveName() + ": no " + piece);
}

PlayUI_Manager* Play_Manager::UI() const { return _UI.Get(); }

// Prefers the player's own _Ctrl handle and falls back to a component on the same object, so an
// empty handle alone does not count as a missing control. Callers must still test for null.
PlayerControl* Play_Manager::Ctrl() const {
  Player* p = _Player.Get();
  if (!p) return nullptr;
  if (PlayerControl* c = p->_Ctrl.Get()) return c;
  return p->gameObject().GetComponent<PlayerControl>();
}

// Changes the animation only: STATE and the control's IsActive are left to the caller. With no
// player or animator nothing happens.
void Play_Manager::PlayOnPlayer(const std::string& state) const {
  Player* p = _Player.Get();
  if (!p) return;
  eng::Animator* anim = nullptr;
  if (PlayerControl* c = Ctrl()) anim = c->_Anim.Get();
  if (!anim) anim = p->gameObject().GetComponent<eng::Animator>();
  if (anim) anim->Play(state);
}

void Play_Manager::StopMusicSource() const {
  if (Sound_Manager* s = Sound_Manager::In())
    if (eng::AudioSource* bgm = s->BGM_Audio.Get()) bgm->Stop();
}

void Play_Manager::StopEnemies() const {
  for (Enemy* e : eng::FindObjectsOfType<Enemy>()) e->Stop();
}

// ---- start and timer ----

eng::Routine Play_Manager::Start_CRT() {
  Remember* mem = Remember::In();
  const RunMemory::Resume resume = RunMemory(mem).Restore();
  RestoreCamera(resume);
  // This must precede the StageLevel line, because it fills in NowStage and NowLevel when the menu
  // did not. StageLevel in turn must be set before ShowTimes, which builds its save keys from it:
  // stage "1" and level "2" give "1_2".
  const std::string stage = NameTheLevel(*mem);
  StartMusic(*mem, stage);
  StageLevel = stage + "_" + mem->Get(RunKeys::NowLevel);
  ShowTimes(resume);
  PlayOnPlayer("Idle");
  const bool atCheckPoint = PlaceAtCheckPoint(resume);
  co_await eng::Wait(1);
  // From the beginning, play starts after three one-second waits, the last two under the "Start"
  // animation. A retry at a checkpoint has only the first wait.
  if (!atCheckPoint) {
    PlaySound("Girl/Girl_Start");
    PlayOnPlayer("Start");
    // Two waits, not Wait(2): the second counts from the frame the first resumes on, which
    // can put the start a frame later, and every recorded input is timed to that start.
    co_await eng::Wait(1);
    co_await eng::Wait(1);
  }
  BeginRun();
}

// The camera as the triggers of the last try left it.
void Play_Manager::RestoreCamera(const RunMemory::Resume& resume) {
  if (eng::FollowCamera* cam = _VirtualCamera.Get()) {
    // An absent value keeps the scene's own setting. Present ones are set directly, without the
    // tween of the Change_Camera methods, so the retry opens on the finished view.
    if (resume.screenX) cam->ScreenX = *resume.screenX;
    if (resume.screenY) cam->ScreenY = *resume.screenY;
    if (resume.fieldOfView) cam->FieldOfView = *resume.fieldOfView;
  }
}

// Medal times for a level started without the menu (its map's, which the scene settings
// carry, else 15 / 10 / 5), and the stage and level from the scene's name ("Level_1_2")
// when the menu named none. Returns the stage.
std::string Play_Manager::NameTheLevel(Remember& memory) {
  const nlohmann::json& settings = eng::Engine::Current().Scenes().ActiveSettings();
  // SetIfEmpty lets a time chosen by the menu win. Only a whole number is taken from the settings:
  // 12 is stored as "12", while 12.5 or a quoted "12" falls back to the default.
  auto medal = [&](const char* key, const char* setting, const char* otherwise) {
    const auto it = settings.find(setting);
    memory.SetIfEmpty(key, it != settings.end() && it->is_number_integer() ? std::to_string(it->get<int>()) : otherwise);
  };
  medal(RunKeys::ClearTimeBronze, "ClearTime_Bronze", "15");
  medal(RunKeys::ClearTimeSilver, "ClearTime_Silver", "10");
  medal(RunKeys::ClearTimeGold, "ClearTime_Gold", "5");

  // "Level_1_Boss" splits into "Level", "1" and "Boss", giving stage "1" and level "Boss", the
  // level name Go_Main tests for. A name without an underscore leaves both keys as they were.
  if (memory.Get(RunKeys::NowStage).empty()) {
    const auto parts = Split(Game_Manager::In()->Get_SceneName(), '_');
    if (parts.size() >= 2) memory.Set(RunKeys::NowStage, parts[1]);
    if (parts.size() >= 3) memory.Set(RunKeys::NowLevel, parts[2]);
  }
  return memory.Get(RunKeys::NowStage);
}

void Play_Manager::StartMusic(Remember& memory, const std::string& stage) {
  // Only the presence of PlayBgm matters, not its value: for stage "1" an empty key plays
  // "Stage_1" and any other text plays "Boss_1".
  if (Sound_Manager* s = Sound_Manager::In()) s->BGM((memory.Get(RunKeys::PlayBgm).empty() ? "Stage_" : "Boss_") + stage, 0);
}

// The clock carried over from the last try, the best time and the gold leaf if found before.
void Play_Manager::ShowTimes(const RunMemory::Resume& resume) {
  PlayTime = resume.playTime;
  if (PlayUI_Manager* ui = UI()) ui->Update_Time(PlayTime);
  Run_Coin = resume.coins;
  if (PlayUI_Manager* ui = UI()) ui->Update_Coin(Run_Coin);

  Data_Manager* data = Data_Manager::In();
  if (PlayUI_Manager* ui = UI()) {
    // Clear_CRT stores the best time under a key it builds itself from stage and level, so both
    // places must keep the same "1_2" form or the record will not be found here. Empty means no
    // time is stored, and the text stays as it is.
    const std::string best = data->Get_CurrentDATA(SaveKeys::ClearTime(StageLevel));
    if (!best.empty())
      if (eng::Text* t = ui->TimeBest_Text.Get()) t->SetText(PlayUI_Manager::String2Time(best));
    if (!data->Get_CurrentDATA(SaveKeys::GoldLeaf(StageLevel)).empty()) ui->Update_GoldLeafUI(true);
  }
}

// A retry starts at the checkpoint passed last; returns whether she stands at one.
bool Play_Manager::PlaceAtCheckPoint(const RunMemory::Resume& resume) {
  // True needs both the checkpoint and a player. It also tells Start_CRT to skip the long intro,
  // so it must not be returned when she was not moved.
  const std::string& checkName = resume.checkPoint;
  if (!checkName.empty()) {
    CheckPoint* check = Get_CheckPoint(checkName);
    if (!check) {
      // Only a hand-edited run can get here: start the level from its beginning.
      eng::Log::Error(eng::Engine::Current().Scenes().ActiveName() + ": no checkpoint named \"" + checkName +
                      "\"; the run starts from the beginning");
    } else if (Player* p = _Player.Get()) {
      p->transform().SetPosition(check->transform().Position());
      const float dir = resume.direction;
      // Only a negative saved direction needs work: with -1, moveX becomes -1 and then Flip is
      // called. A positive one leaves the control as the scene set it.
      if (PlayerControl* c = Ctrl(); c && dir < 0) {
        c->moveX = dir;
        c->Flip();
      }
      return true;
    }
  }
  return false;
}

// Hands over to the player: the run, its controls and the level's moving parts start.
void Play_Manager::BeginRun() {
  // From here PlayTimer_CRT counts; the waits of the intro never enter PlayTime.
  STATE = DirectorState::Playing;
  if (PlayerControl* c = Ctrl()) c->IsActive = true;
  PlayOnPlayer("Walk");
  if (PlayUI_Manager* ui = UI())
    if (eng::GameObject* jump = ui->Jump_Btn.Get()) jump->SetActive(true);
  for (Enemy* e : eng::FindObjectsOfType<Enemy>()) e->Play();
  StartRoutine(SpriteGlow_CRT(), "SpriteGlow_CRT");
  StartRoutine(SpriteOutline_CRT(), "SpriteOutline_CRT");
}

eng::Routine Play_Manager::PlayTimer_CRT() {
  for (;;) {
    // The wait stands before the test so that the continue still gives up the frame. Placed after
    // it, the loop would spin without end whenever STATE is not Playing.
    co_await eng::EndOfFrame();
    if (STATE != DirectorState::Playing) continue;
    PlayTime += eng::Time::Delta();
    if (PlayUI_Manager* ui = UI()) ui->Update_Time(PlayTime);
  }
}

// ---- hits and knock-down ----

bool Play_Manager::TakesHits() const {
  namespace S = DirectorState;
  // Names the states that refuse hits, so every other state accepts them. Once KnockDown_CRT has
  // set End, further hits cannot start a second knock-down.
  return STATE != S::Clear && STATE != S::End && STATE != S::MenuEnd && STATE != S::Retry && STATE != S::Main;
}

void Play_Manager::Hit_Damage(int _damage) {
  if (!TakesHits()) return;
  HP -= _damage;
  PlaySound("Girl/Girl_Damage_" + std::to_string(eng::Random::Range(0, 3)));
  // A second hit restarts the shake. Two running at once would both write AmplitudeGain, and the
  // one ending first would set it to 0 in the middle of the other.
  StopRoutine("Shake_Camera");
  StartRoutine(Shake_Camera(0.5f), "Shake_Camera");
  PlayerControl* c = Ctrl();
  // HP may drop below zero, hence <=. With HP 3 a hit of 1 leaves 2 and goes on to the blink and
  // Damage_Effect; with HP 1 it leaves 0 and only the knock-down follows.
  if (HP <= 0) {
    if (c) c->isInvisible = true;
    StartRoutine(KnockDown_CRT(), "KnockDown_CRT");
    return;
  }
  if (PlayUI_Manager* ui = UI()) ui->Blink(0.15f, 1);
  if (c) c->Damage_Effect();
}

eng::Routine Play_Manager::KnockDown_CRT() {
  // Leaving Playing stops the clock, so the PlayTime saved on the next line is final and is the
  // time the next try resumes from.
  STATE = DirectorState::End;
  RunMemory(Remember::In()).SaveKnockDown(PlayTime);

  StopMusicSource();
  PlaySound("Game_Over");

  if (Player* p = _Player.Get()) {
    eng::GameObject& girl = p->gameObject();
    PlayerControl* c = Ctrl();
    p->SetEnabled(false);
    if (auto* r = girl.GetComponent<eng::Renderer>()) r->SetEnabled(false);
    if (eng::GameObject* sprite = Child(girl, "Sprite"))
      if (auto* r = sprite->GetComponent<eng::Renderer>()) r->SetEnabled(false);
    if (c) c->SetEnabled(false);
    for (eng::Collider2D* col : girl.GetComponents<eng::Collider2D>()) col->SetEnabled(false);
    if (auto* body = girl.GetComponent<eng::Rigidbody2D>()) {
      // With her colliders off nothing would hold her up, so speed and gravity both go to zero to
      // keep the body in place.
      body->SetVelocity({0, 0});
      body->SetGravityScale(0);
    }
    PlayOnPlayer("Down");
    if (c) c->StopRoutine("GhostEffect_CRT");
    if (auto* trail = girl.GetComponentInChildren<eng::Afterimage>(true)) trail->TrailSize = 0;
  }

  StopEnemies();
  for (EnemyBoss* boss : eng::FindObjectsOfType<EnemyBoss>()) {
    // One boss failing to stop must not keep the others going.
    try {
      boss->gameObject().SendMessage("Stop_Boss");
    } catch (const std::exception& e) {
      eng::Log::Error(std::string("Stop_Boss failed on ") + boss->gameObject().Name() + ": " + e.what());
    }
  }

  Data_Manager* data = Data_Manager::In();
  // The death is added before the total is read, so the thousandth counts itself: "999" becomes
  // 1000 and posts the achievement. A total that cannot be read as a number counts as 0.
  data->Plus_currentDATA("Player_Death", "1");
  data->Save_CurrentData2Slot("0");
  if (eng::ParseFloat(data->Get_CurrentDATA("Player_Death")).value_or(0.0f) >= 1000.0f)
    if (GooglePlay_Manager* g = GooglePlay_Manager::In()) g->Post_Achievement("1000Death");

  if (Player* p = _Player.Get())
    if (eng::GameObject* fx = Child(p->gameObject(), "Hit_Effect"))
      if (auto* burst = fx->GetComponent<eng::ParticleBurst>()) burst->Play();

  // Leaves half a second for the burst to be seen before the game-over window opens.
  co_await eng::Wait(0.5f);
  if (PlayUI_Manager* ui = UI()) ui->Active_GameOver();
}

void Play_Manager::Shout_Hit(eng::GameObject* _object) {
  if (!_object || !_object->CompareTag(Tags::Enemy)) return;
  eng::GameObject* receiver = _object;
  // A relay takes the hit's place entirely: if its _Receiver is empty, no one is hit, and the
  // message does not fall back to the tagged object.
  if (auto* relay = _object->GetComponent<SendOnTrigger>()) receiver = relay->_Receiver.Get();
  if (receiver) receiver->SendMessage("Hit_Damage");
}

// ---- coins, checkpoints and the gold leaf ----

void Play_Manager::Add_Coin() {
  // Coins reached outside play do not count. Run_Coin goes into run memory only at a checkpoint,
  // so coins taken after the last one are not carried into the next try.
  if (STATE != "Playing") return;
  ++Run_Coin;
  if (PlayUI_Manager* ui = UI()) ui->Update_Coin(Run_Coin);
}

void Play_Manager::Check_Point(CheckPoint* _check) {
  if (!_check) return;
  PlaySound("CashRegister");
  const PlayerControl* c = Ctrl();
  // The object's name is what PlaceAtCheckPoint later searches for, so checkpoints in one level
  // need different names. Without a control the direction is saved as 1, which means no flip on
  // the retry.
  RunMemory(Remember::In()).SaveCheckPoint(_check->gameObject().Name(), c ? c->moveX : 1.0f, Run_Coin);
  if (auto* anim = _check->gameObject().GetComponent<eng::Animator>()) anim->Play("Check");
  // Touching another checkpoint within the 0.2 seconds replaces the waiting glow instead of adding
  // a second.
  StopRoutine("Check_CRT");
  StartRoutine(Check_CRT(), "Check_CRT");
}

eng::Routine Play_Manager::Check_CRT() {
  co_await eng::Wait(0.2f);
  // A soft gold glow: a hit blinks white, and the two must never be mistaken.
  if (PlayUI_Manager* ui = UI()) ui->Blink_Tinted(0.2f, 1, {1.0f, 0.84f, 0.3f, 0.22f});
}

// Compares the whole object name and returns the first match, or null when there is none, which
// PlaceAtCheckPoint turns into a start from the beginning.
CheckPoint* Play_Manager::Get_CheckPoint(const std::string& _name) const {
  for (CheckPoint* c : eng::FindObjectsOfType<CheckPoint>(true))
    if (c->gameObject().Name() == _name) return c;
  return nullptr;
}

void Play_Manager::Get_GoldLeaf(GoldLeaf* /*_goldLeaf*/) {
  PlaySound("Girl/Girl_Yata");
  PlaySound("Coin");
  Data_Manager* data = Data_Manager::In();
  data->Plus_currentDATA("Player_GoldLeaf", "1");
  if (MyGoogleAchieve_Manager* a = MyGoogleAchieve_Manager::In()) a->FirstGoldLeaf();
  // This mark is what ShowTimes reads on the next try. It is saved at once rather than at the
  // clear, so a leaf survives a knock-down that follows it.
  data->Set_currentDATA(SaveKeys::GoldLeaf(StageLevel), "1");
  data->Save_CurrentData2Slot("0");
  if (PlayUI_Manager* ui = UI()) ui->Update_GoldLeafUI(true);
}

// ---- clear and leaving ----

void Play_Manager::Clear() {
  StopMusicSource();
  PlaySound("LevelCompleted");
  PlaySound("ChurchBell");
  // Set before the window opens and Clear_CRT runs: it stops the clock, so both work with the same
  // PlayTime, and it makes TakesHits refuse late hits.
  STATE = DirectorState::Clear;
  if (ClearTree* tree = eng::FindObjectOfType<ClearTree>())
    if (auto* anim = tree->gameObject().GetComponent<eng::Animator>()) anim->Play("Clear");
  StopEnemies();
  // The window reads the old best time now, before the routine below stores the new one.
  if (PlayUI_Manager* ui = UI()) ui->Show_ClearInfo();
  StartRoutine(Clear_CRT(), "Clear_CRT");
}

eng::Routine Play_Manager::Clear_CRT() {
  // Nothing between this wait and the save below yields, so all records of the clear are changed
  // and stored in one go. A wait added in between could let the scene go before they are saved.
  co_await eng::EndOfFrame();
  Remember* mem = Remember::In();
  Data_Manager* data = Data_Manager::In();
  const std::string key = mem->Get(RunKeys::NowStage) + "_" + mem->Get(RunKeys::NowLevel);
  const std::string unlock = mem->Get(RunKeys::NextStage) + "_" + mem->Get(RunKeys::NextLevel);

  GooglePlay_Manager* services = GooglePlay_Manager::In();
  if (services) {
    if (key == "1_Boss") {
      services->Post_Achievement("1BossClear");
      if (!RunMemory(mem).AnyDeath()) services->Post_Achievement("1BossNoDeathClear");
    } else if (key == "2_Boss") {
      services->Post_Achievement("2BossClear");
    }
  }

  // Only a clear within the bronze time is listed and unlocks the next level. With bronze at 15, a
  // time of 15.0 counts and 15.1 does not; a missing or unreadable limit becomes 0, which no real
  // run meets.
  if (PlayTime <= mem->GetFloat(RunKeys::ClearTimeBronze).value_or(0.0f)) {
    // Must be asked before the key is added below, since afterwards it would be found every time.
    // ClearedLevel and UnlockedLevel are thus set only by the first such clear.
    if (!data->IsContain_CurrentDATA(SaveKeys::ClearList, key)) {
      mem->Set(RunKeys::ClearedLevel, key);
      mem->Set(RunKeys::UnlockedLevel, unlock);
    }
    data->Add_currentDATA(SaveKeys::ClearList, key, true);
    data->Add_currentDATA(SaveKeys::UnlockList, unlock, true);
  }

  // SaveKeys::Coin holds the level's medal, not the coins picked up, which go to UserCoin further
  // down. The stored "Gold" keeps later clears out of this block.
  if (data->Get_CurrentDATA(SaveKeys::Coin(key)) != "Gold" &&
      PlayTime < mem->GetFloat(RunKeys::ClearTimeGold).value_or(0.0f)) {
    data->Set_currentDATA(SaveKeys::Coin(key), "Gold");
    data->Add_currentDATA("Player_GoldCoin", "1", true);
  }

  const std::string stored = data->Get_CurrentDATA(SaveKeys::ClearTime(key));
  // With nothing stored, 9999 lets a first clear set the record. Stored text that is no number
  // becomes 0, which no time beats, so it stays. A tie is no record: 12.5 against 12.5 changes
  // nothing.
  const float old = stored.empty() ? 9999.0f : eng::ParseFloat(stored).value_or(0.0f);
  if (old > PlayTime) {
    data->Set_currentDATA(SaveKeys::ClearTime(key), eng::FloatToText(PlayTime));
    eng::Log::Info("최고기록갱신: " + eng::FloatToText(PlayTime));
  }

  // Coins are the player's to keep whatever the time: the menu shows the purse.
  if (Run_Coin > 0) data->Plus_currentDATA(SaveKeys::UserCoin, std::to_string(Run_Coin));

  // Sent on each clear, record or not, in whole milliseconds: 12.5 seconds become 12500. An
  // exception is caught here so that the save after it still happens.
  try {
    if (services) services->Post_Leaderboard(key, static_cast<std::int64_t>(PlayTime * 1000.0f));
  } catch (const std::exception& e) {
    eng::Log::Error("Leaderboard " + key + ": " + e.what());
  }
  data->Save_CurrentData2Slot("0");

  // The records are already saved, so leaving the scene during these three seconds loses only the
  // farewell.
  co_await eng::Wait(3);
  PlaySound("Girl/Girl_Sayonara");
  if (PlayerControl* c = Ctrl()) c->SetEnabled(false);
  PlayOnPlayer("Clear");
}

// The time scale belongs to the engine, not to this scene, so a paused value would otherwise carry
// over into whatever loads next.
void Play_Manager::OnDestroy() { eng::Time::SetScale(1); }

void Play_Manager::Go_Main() {
  // The clear window can be reached from a paused game: the menu must not arrive frozen.
  eng::Time::SetScale(1);
  StopMusicSource();
  if (Sound_Manager* s = Sound_Manager::In()) s->Stop();
  // After a boss of stage "1" the way leads to "Level_1_BossFinish"; other levels go straight to
  // "Main".
  const std::string scene =
      RememberGet(RunKeys::NowLevel) == "Boss" ? "Level_" + RememberGet(RunKeys::NowStage) + "_BossFinish" : "Main";
  if (auto* curtain = Brindle::Loading_Manager::In()) curtain->Load_Scene(scene);
}

// Run memory is left untouched, which is what lets the next try resume its checkpoint, clock and
// camera.
void Play_Manager::Re_Game() {
  eng::Time::SetScale(1);
  eng::Engine::Current().Scenes().Load("Play");
}

// ---- level wiring and boss directors ----

void Play_Manager::Trigger_Warning() {
  if (PlayUI_Manager* ui = UI()) ui->Trigger_Warning(RememberGet(RunKeys::NowStage));
}

void Play_Manager::Trigger_BossIn() {
  if (PlayUI_Manager* ui = UI()) ui->Trigger_BossIn(RememberGet(RunKeys::NowStage));
}

// STATE stays as it is, so the clock keeps running and hits still count while she is held.
// Trigger_Play gives the control back.
void Play_Manager::Trigger_Stop() {
  PlayOnPlayer("Idle");
  if (PlayerControl* c = Ctrl()) {
    c->IsActive = false;
    // Switching the control off does not take away the speed the body already has, so it is
    // cleared here.
    if (auto* body = c->gameObject().GetComponent<eng::Rigidbody2D>()) body->SetVelocity({0, 0});
  }
}

// Unlike BeginRun this starts neither enemies nor the sprite routines, so repeated stops and plays
// do not leave several copies of them running.
void Play_Manager::Trigger_Play() {
  STATE = DirectorState::Playing;
  if (PlayerControl* c = Ctrl()) c->IsActive = true;
  PlayOnPlayer("Walk");
}

void Play_Manager::Reverse(eng::GameObject* /*_obj*/) {
  if (PlayerControl* c = Ctrl()) c->moveX = -c->moveX;
}

void Play_Manager::Warning_Ururu(eng::GameObject* /*_object*/) {
  if (PlayUI_Manager* ui = UI()) ui->Warning(1);
}

void Play_Manager::Click_Jump() {
  if (PlayerControl* c = eng::FindObjectOfType<PlayerControl>()) c->Jump();
}

void Play_Manager::Play_SFX(const std::string& _soundName) { PlaySound(_soundName); }

// ---- camera ----

void Play_Manager::Change_CameraScreenX(float _value) {
  // The earlier tween of this value has to end first, or both would write ScreenX in turn.
  screenXTween_.Kill();
  if (eng::FollowCamera* cam = _VirtualCamera.Get())
    screenXTween_ = TweenCameraValue(*cam, &eng::FollowCamera::ScreenX, _value);
  // Saves the target, not the value reached so far, so a knock-down in the middle of the move
  // still resumes with the finished view.
  RunMemory(Remember::In()).SaveScreenX(_value);
}

void Play_Manager::Change_CameraScreenY(float _value) {
  screenYTween_.Kill();
  if (eng::FollowCamera* cam = _VirtualCamera.Get())
    screenYTween_ = TweenCameraValue(*cam, &eng::FollowCamera::ScreenY, _value);
  RunMemory(Remember::In()).SaveScreenY(_value);
}

void Play_Manager::Change_CameraFieldOfView(float _value) {
  fovTween_.Kill();
  if (eng::FollowCamera* cam = _VirtualCamera.Get())
    fovTween_ = TweenCameraValue(*cam, &eng::FollowCamera::FieldOfView, _value);
  RunMemory(Remember::In()).SaveFieldOfView(_value);
}

void Play_Manager::Change_CameraFollow(eng::GameObject* _follow) {
  // The target is not put into run memory, unlike the three values above, so a retry begins with
  // the scene's own.
  if (eng::FollowCamera* cam = _VirtualCamera.Get()) cam->Follow = _follow;
}

eng::Routine Play_Manager::Shake_Camera(float /*_time*/) {
  // Steps count whole frames: a shake started mid-frame takes its first raise on the next.
  std::uint64_t frame = eng::Time::Frame();
  // Looks the camera up at every step, so one that disappears during the shake is simply skipped.
  auto set = [this](float amplitude) {
    if (eng::FollowCamera* cam = _VirtualCamera.Get()) cam->AmplitudeGain = amplitude;
  };
  set(0.1f);
  for (int step = 2; step <= 30; ++step) {
    // EndOfFrame can resume within the frame the last step was made in; looping until the number
    // changes gives each step a frame of its own.
    while (eng::Time::Frame() == frame) {
      co_await eng::EndOfFrame();
    }
    frame = eng::Time::Frame();
    // Rises by 0.1 a frame to 1.5 at step 15, then falls: step 16 gives 1.4, step 29 gives 0.1 and
    // step 30 gives 0. The length is counted in frames, about half a second at 60 a second.
    const int tenths = step <= 15 ? step : 30 - step;
    set(static_cast<float>(tenths) * 0.1f);
  }
  while (eng::Time::Frame() == frame) {
    co_await eng::EndOfFrame();
  }
  set(0);
}

eng::Routine Play_Manager::SpriteGlow_CRT() {
  if (!SpriteGlow_Mat) co_return;
  for (;;) {
    // Each round starts the shine again from 0. The tween runs alongside the wait, so its 0.5
    // seconds are part of the 1.5 and about a second of rest follows.
    SpriteGlow_Mat->SetFloat("_ShineLocation", 0);
    eng::Tweens::MaterialFloat(SpriteGlow_Mat, "_ShineLocation", 1, 0.5f, this);
    co_await eng::Wait(1.5f);
  }
}

eng::Routine Play_Manager::SpriteOutline_CRT() {
  if (!SpriteOutline_Mat) co_return;
  for (;;) {
    co_await eng::EndOfFrame();
    SpriteOutline_Mat->SetFloat("_Angle", Gra);
    // Advances per frame, not per second, and never wraps: 60 frames add 180. The value lives in
    // the field Gra, so the outline goes on from whatever is set there.
    Gra += 3;
  }
}
