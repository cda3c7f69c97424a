/*
 * Writes the state of a run as texts under fixed keys and reads it back into one Resume. The
 * object holds only the store pointer, so two of them over the same store see the same run.
 * Missing numbers come back as 0, but camera values stay unset, which tells "never saved" from a
 * saved 0.
 */
#include "game/foundation/RunMemory.h"

#include "engine/core/NumberText.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"

void RunMemory::SaveCheckPoint(const std::string& name, float direction, int coins) {
  if (!store_) return;
  store_->Set(RunKeys::CheckPoint, name);
  store_->Set(RunKeys::CheckPointDirection, eng::FloatToText(direction));
  store_->Set(RunKeys::CheckPointCoin, std::to_string(coins));
}

// The time replaces the old one while deaths add up: knock-downs at 30 and 50 seconds leave 50 and
// 2.
void RunMemory::SaveKnockDown(float playTime) {
  if (!store_) return;
  store_->Set(RunKeys::PlayTime, eng::FloatToText(playTime));
  store_->Plus(RunKeys::Deaths, "1");
}

void RunMemory::SaveScreenX(float value) {
  if (store_) store_->Set(RunKeys::ScreenX, eng::FloatToText(value));
}

void RunMemory::SaveScreenY(float value) {
  if (store_) store_->Set(RunKeys::ScreenY, eng::FloatToText(value));
}

void RunMemory::SaveFieldOfView(float value) {
  if (store_) store_->Set(RunKeys::CameraFoV, eng::FloatToText(value));
}

RunMemory::Resume RunMemory::Restore() const {
  Resume r;
  if (!store_) return r;
  r.checkPoint = store_->Get(RunKeys::CheckPoint);
  r.direction = store_->GetFloat(RunKeys::CheckPointDirection).value_or(0.0f);
  // Remember::RunKeys() does not list the coin key, so an old count can outlast a cleared
  // checkpoint; the empty name makes it read as 0.
  r.coins = r.checkPoint.empty() ? 0 : eng::ParseInt(store_->Get(RunKeys::CheckPointCoin)).value_or(0);
  r.playTime = store_->GetFloat(RunKeys::PlayTime).value_or(0.0f);
  r.screenX = store_->GetFloat(RunKeys::ScreenX);
  r.screenY = store_->GetFloat(RunKeys::ScreenY);
  r.fieldOfView = store_->GetFloat(RunKeys::CameraFoV);
  return r;
}

bool RunMemory::AnyDeath() const { return store_ && !store_->Get(RunKeys::Deaths).empty(); }
