/*
 * Boots the engine and checks that three steps make three frames.
 */
#include <gtest/gtest.h>
#include "engine/app/Harness.h"
TEST(Smoke, Boots) { eng::Harness h; h.StepFrames(3); EXPECT_EQ(eng::Time::Frame(), 3u); }
