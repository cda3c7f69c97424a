// Transient memory.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "game/foundation/Remember.h"

namespace {

class Memory : public ::testing::Test {
 protected:
  eng::Harness h;
  // Members are built in declaration order, so the harness exists by the time this initialiser
  // asks for the Remember instance. Keep `h` first.
  Remember& m = *Remember::In();
};

TEST_F(Memory, SettingTwiceKeepsOneEntryWithTheSecondText) {
  m.Set("Now_Stage", "1");
  m.Set("Now_Stage", "2");
  EXPECT_EQ(m._List.size(), 1u);
  EXPECT_EQ(m.Get("Now_Stage"), "2");
}

TEST_F(Memory, PlusAddsAsNumbersAndTreatsWhatIsNoNumberAsZero) {
  m.Plus("Play_Death", "1");
  EXPECT_EQ(m.Get("Play_Death"), "1");
  m.Plus("Play_Death", "1");
  EXPECT_EQ(m.Get("Play_Death"), "2");
  // Each Plus works on the text left by the one before: 1 + 1 gives "2", then 2 + 0.5 gives "2.5".
  // Whole results carry no decimal point.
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
  m.Remove("Nothing");
  m.Remove("Now_Stage");
  EXPECT_EQ(m.Get("Now_Stage"), "");
  EXPECT_FALSE(m.Has("Now_Stage"));
}

TEST_F(Memory, EmptyingTheRunKeysKeepsTheirEntries) {
  m.Set("CheckPoint", "CP_2");
  // Writing "" is not the same as Remove: Get returns "" after both, but Has stays true here and
  // turns false after Remove.
  for (const auto& k : Remember::RunKeys()) m.Set(k, "");
  EXPECT_EQ(m.Get("CheckPoint"), "");
  EXPECT_TRUE(m.Has("CheckPoint"));
  EXPECT_EQ(Remember::RunKeys().size(), 7u);
}

TEST_F(Memory, SetIfEmptyAndReadAsNumber) {
  m.SetIfEmpty("Now_ClearTime_Bronze", "15");
  m.SetIfEmpty("Now_ClearTime_Bronze", "99");
  EXPECT_EQ(m.Get("Now_ClearTime_Bronze"), "15");
  EXPECT_EQ(*m.GetInt("Now_ClearTime_Bronze"), 15);
  m.Set("PlayTime", "23.41567");
  EXPECT_FLOAT_EQ(*m.GetFloat("PlayTime"), 23.41567f);
  // An absent name gives an empty optional rather than 0, so callers must check before they
  // dereference it.
  EXPECT_FALSE(m.GetFloat("Nothing").has_value());
  m.Clear();
  EXPECT_TRUE(m._List.empty());
}

}  // namespace
