// What a retry keeps of the try that ended: the checkpoint passed last, her run direction
// and the coins she carried there, the play time and the knock-downs so far, and the camera as the level's triggers
// left it. It lives in the transient memory (Remember) under the RunKeys of a retry, as
// texts. Each part is saved the moment it happens, so a retry from the pause menu keeps the
// checkpoint and the camera but not the clock, which only a knock-down saves; the next
// try's start restores it all at once. The menu's level start forgets it (Remember::RunKeys).
#pragma once

#include <optional>
#include <string>

class Remember;

class RunMemory {
 public:
  // Over the run's transient memory; without one (the game is quitting) saving keeps
  // nothing and a restore finds a fresh run.
  explicit RunMemory(Remember* store) : store_(store) {}

  void SaveCheckPoint(const std::string& name, float direction, int coins);
  // A knock-down: the clock so far, and one more death.
  void SaveKnockDown(float playTime);
  void SaveScreenX(float value);
  void SaveScreenY(float value);
  void SaveFieldOfView(float value);

  struct Resume {
    std::string checkPoint;  // empty: from the level's start
    float direction = 0;     // her run direction at the checkpoint; negative: she faces left
    // The coins carried to the checkpoint come back with her; the ones before it stay
    // behind her, so without a checkpoint there are none.
    int coins = 0;
    float playTime = 0;      // seconds already played in this run
    std::optional<float> screenX, screenY, fieldOfView;  // unset: as the scene has them
  };
  Resume Restore() const;
  // Whether this run was knocked down at least once.
  bool AnyDeath() const;

 private:
  Remember* store_;
};
