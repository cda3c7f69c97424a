// One input through the save-file reader, shared by the libFuzzer target and the test suite's
// replay of the corpus. The reader must refuse bad input with savefile::Error alone (any
// other exception or a crash is a finding), and a store it accepts must write back to a file
// that reads as the same store, byte for byte the same each time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/persistence/SaveCodec.h"

namespace savefuzz {

// The default build key, fixed here so the committed corpus stays readable whatever key a
// build is configured with.
inline const savefile::Key& Key() {
  static const savefile::Key key = *savefile::KeyFromText("PlumeRod_TarsoVin");
  return key;
}

[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "save-file reader: %s\n", what);
  std::abort();
}

// True when `file` read as a store.
inline bool CheckFile(std::string_view file) {
  Store store;
  try {
    store = savefile::DecodeFile(file, Key());
  } catch (const savefile::Error&) {
    return false;
  }
  const std::string written = savefile::EncodeFile(store, Key());
  Store back;
  try {
    back = savefile::DecodeFile(written, Key());
  } catch (const savefile::Error&) {
    Finding("a store it read does not read back once written");
  }
  if (!(back == store)) Finding("a store changed on its way through a file");
  if (savefile::EncodeFile(back, Key()) != written) Finding("the same store wrote two different files");
  return true;
}

// Save files begin with the byte 0. Anything else is also tried as the Base64 text and as the
// JSON text inside a file, so the layers behind the cipher get their share of the inputs.
// Returns how many of the readings accepted it.
inline int ReadOne(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int accepted = CheckFile(bytes) ? 1 : 0;
  if (size == 0 || data[0] != 0) {
    accepted += CheckFile(savefile::WrapRecords(bytes)) ? 1 : 0;
    accepted += CheckFile(savefile::WrapRecords(savefile::EncryptText(bytes, Key()))) ? 1 : 0;
  }
  return accepted;
}

}  // namespace savefuzz
