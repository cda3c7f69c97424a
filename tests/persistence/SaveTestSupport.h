// Helpers shared by the persistence tests: raw file bytes and save files made by hand.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "game/persistence/AtomicFile.h"
#include "game/persistence/SaveCodec.h"

namespace savetest {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A save file around any JSON text, under the build's key.
inline std::string FileOfJson(std::string_view json) {
  return savefile::WrapRecords(savefile::EncryptText(json, savefile::BuildKey()));
}

// Makes the file layer fail as the hook says while it lives.
struct InjectFaults {
  explicit InjectFaults(savefile::FaultHook hook) { savefile::SetFaultsForTests(std::move(hook)); }
  ~InjectFaults() { savefile::SetFaultsForTests({}); }
  InjectFaults(const InjectFaults&) = delete;
  InjectFaults& operator=(const InjectFaults&) = delete;
};
// A hook failing every `step` with `err`.
inline savefile::FaultHook Always(savefile::Step step, int err) {
  return [step, err](savefile::Step s, const std::filesystem::path&) { return s == step ? err : 0; };
}

inline std::filesystem::path SlotFile(eng::Harness& h) { return h.DataDir() / "goldleaf_0.dat"; }

// Index of the first captured line equal to `text` at or after `from`, or -1.
inline int LineIndex(std::string_view text, int from = 0) {
  const auto& lines = eng::Log::Captured();
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<size_t>(i)].text == text) return i;
  return -1;
}

// The first captured line that begins with `prefix`, or "".
inline std::string LineStartingWith(std::string_view prefix) {
  for (const auto& l : eng::Log::Captured())
    if (std::string_view(l.text).substr(0, prefix.size()) == prefix) return l.text;
  return {};
}

}  // namespace savetest
