// Transient memory.
#include <gtest/gtest.h>

#include <utility>

#include "engine/app/Harness.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunMemory.h"

namespace {

class Memory : public ::testing::Test {
 protected:
  // Built anew for each test, because gtest constructs a fresh fixture every time.
  eng::Harness h;
  // Must stay below the harness: members initialise in declaration order, and the accessor gives
  // null once an engine has shut down, which this dereference could not survive.
  Remember& m = *Remember::In();
};

TEST_F(Memory, SettingTwiceKeepsOneEntryWithTheSecondText) {
  m.Set("Now_Stage", "1");
  m.Set("Now_Stage", "2");
  EXPECT_EQ(m._List.size(), 1u);
  EXPECT_EQ(m.Get("Now_Stage"), "2");
}

TEST_F(Memory, PlusAddsAsNumbersAndTreatsWhatIsNoNumberAsZero) {
  // The absent name takes "1" as it is; after that 1 + 1 gives "2" and 2 + 0.5 gives "2.5", so
  // whole sums are written without a decimal point.
  m.Plus("Play_Death", "1");
  EXPECT_EQ(m.Get("Play_Death"), "1");
  m.Plus("Play_Death", "1");
  EXPECT_EQ(m.Get("Play_Death"), "2");
  m.Plus("Play_Death", "0.5");
  EXPECT_EQ(m.Get("Play_Death"), "2.5");
  m.Set("Letters", "abc");
  m.Plus("Letters", "1");
  EXPECT_EQ(m.Get("Letters"), "1");
  m.Set("Empty", "");
  m.Plus("Empty", "1");
  EXPECT_EQ(m.Get("Empty"), "1");
  // An absent name takes the text as given, not normalised.
  m.Plus("Fresh", "007");
  EXPECT_EQ(m.Get("Fresh"), "007");
}

TEST_F(Memory, NamesAreCaseSensitiveAndAbsentReadsAsEmpty) {
  m.Set("Now_Stage", "1");
  EXPECT_EQ(m.Get("now_stage"), "");
  EXPECT_EQ(m.Get("Nothing"), "");
  // Removing a name that was never set must do nothing, so no check is needed first.
  m.Remove("Nothing");
  m.Remove("Now_Stage");
  EXPECT_EQ(m.Get("Now_Stage"), "");
  // Get returns "" both for an absent name and for an empty text; only Has tells the two apart.
  EXPECT_FALSE(m.Has("Now_Stage"));
}

TEST_F(Memory, EmptyingTheRunKeysKeepsTheirEntries) {
  m.Set("CheckPoint", "CP_2");
  // Emptying goes through Set rather than Remove, which is why Has still finds the entry
  // afterwards.
  for (const auto& k : Remember::RunKeys()) m.Set(k, "");
  EXPECT_EQ(m.Get("CheckPoint"), "");
  EXPECT_TRUE(m.Has("CheckPoint"));
  EXPECT_EQ(Remember::RunKeys().size(), 7u);
}

TEST_F(Memory, SetIfEmptyAndReadAsNumber) {
  m.SetIfEmpty("Now_ClearTime_Bronze", "15");
  // The entry already holds "15", so "99" is dropped.
  m.SetIfEmpty("Now_ClearTime_Bronze", "99");
  EXPECT_EQ(m.Get("Now_ClearTime_Bronze"), "15");
  EXPECT_EQ(*m.GetInt("Now_ClearTime_Bronze"), 15);
  m.Set("PlayTime", "23.41567");
  EXPECT_FLOAT_EQ(*m.GetFloat("PlayTime"), 23.41567f);
  // An absent name gives no value rather than 0, so a caller has to check before dereferencing.
  EXPECT_FALSE(m.GetFloat("Nothing").has_value());
  m.Clear();
  EXPECT_TRUE(m._List.empty());
}

}  // namespace

// The retry memory keeps its old keys and texts: a run saved by one build resumes the same.
TEST_F(Memory, RetryMemorySavesUnderTheRunKeysAndRestoresWhatWasSaved) {
  RunMemory run(&m);
  EXPECT_FALSE(run.AnyDeath());
  const RunMemory::Resume fresh = run.Restore();
  EXPECT_EQ(fresh.checkPoint, "");
  EXPECT_EQ(fresh.playTime, 0.0f);
  // These three are optional, so a saved 0 can be told from a value never saved.
  EXPECT_FALSE(fresh.screenX || fresh.screenY || fresh.fieldOfView) << "unset: the scene's own camera";

  run.SaveCheckPoint("CP_2", -1, 7);
  run.SaveScreenX(0.35f);
  run.SaveScreenY(0.6f);
  run.SaveFieldOfView(45);
  run.SaveKnockDown(12.5f);
  // Each knock-down overwrites the time and adds one to the deaths: 12.5 then 20.25 leaves
  // PlayTime "20.25" and Play_Death "2".
  run.SaveKnockDown(20.25f);
  // Floats are expected in short form: 0.35f is stored as "0.35", not 0.349999994, and still reads
  // back to the same float below.
  const std::pair<const char*, const char*> stored[] = {
      {"CheckPoint", "CP_2"},   {"CheckPoint_Direction", "-1"}, {"CheckPoint_Coin", "7"}, {"PlayTime", "20.25"},
      {"Play_Death", "2"},      {"Play_ScreenX", "0.35"},       {"Play_ScreenY", "0.6"},  {"Play_CameraFoV", "45"}};
  for (const auto& [key, text] : stored) EXPECT_EQ(m.Get(key), text) << key;

  const RunMemory::Resume r = run.Restore();
  EXPECT_EQ(r.checkPoint, "CP_2");
  EXPECT_EQ(r.direction, -1.0f);
  EXPECT_EQ(r.coins, 7);
  EXPECT_EQ(r.playTime, 20.25f);
  EXPECT_EQ(r.screenX, 0.35f);
  EXPECT_EQ(r.screenY, 0.6f);
  EXPECT_EQ(r.fieldOfView, 45.0f);
  EXPECT_TRUE(run.AnyDeath());

  // The menu's level start empties the keys: the next run starts fresh.
  for (const auto& k : Remember::RunKeys()) m.Set(k, "");
  EXPECT_FALSE(run.AnyDeath());
  EXPECT_EQ(run.Restore().checkPoint, "");
  // The saves above filled eight keys but RunKeys lists seven, so at least one text outlives the
  // emptying; the coins must read 0 whatever their own key holds.
  EXPECT_EQ(run.Restore().coins, 0) << "coins come back only with a checkpoint";
  EXPECT_FALSE(run.Restore().screenX);
}

TEST(RetryMemory, WithoutAStoreSavesNothingAndRestoresAFreshRun) {
  // With a null store every save is dropped and Restore gives the same defaults as an empty one.
  RunMemory run(nullptr);
  run.SaveCheckPoint("CP_1", 1, 3);
  run.SaveKnockDown(3);
  run.SaveScreenX(1);
  EXPECT_FALSE(run.AnyDeath());
  EXPECT_EQ(run.Restore().checkPoint, "");
  EXPECT_EQ(run.Restore().playTime, 0.0f);
}
