/*
 * Lets GoogleTest take its flags, runs the folder's setup, then returns the test result.
 */
#include "tests/support/TestMain.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  SetUpTestProgram();
  return RUN_ALL_TESTS();
}
