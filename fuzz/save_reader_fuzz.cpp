// libFuzzer target for the save-file reader; see docs/save-file.md for how to build and run it.
#include <cstddef>
#include <cstdint>

#include "fuzz/SaveFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  savefuzz::ReadOne(data, size);
  return 0;
}
