// File operations for save files that never leave a torn or empty file behind: a reader sees
// the old file or the new one, whatever moment a crash or a full disk strikes. POSIX only.
// Every function throws savefile::Error (SaveCodec.h) with the path and the system's reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/SaveCodec.h"

namespace savefile {

// The system could not read the file (EACCES, EIO, EMFILE...): its bytes may be fine, so it
// is no damaged file and must never be replaced on that account.
struct ReadFailure : Error {
  using Error::Error;
};

// Where a test makes the file layer fail as a failing disk or a hostile machine would: the
// hook is asked before each step and returns the errno to fail it with, or 0 to go on.
enum class Step { Open, Read, Write, SyncFile, Close, Rename, SyncFolder };
using FaultHook = std::function<int(Step, const std::filesystem::path&)>;
void SetFaultsForTests(FaultHook hook);

// At most this many kept copies ("<name>.<tag>-<n>") stay beside a file; older ones go.
inline constexpr int kKeptCopies = 3;

// Why a file name may not be used inside the data folder (it is absolute, has a ".." segment
// or a NUL byte), or nothing when it may. "/" separates sub-folders.
std::optional<std::string> NameRefusal(std::string_view name);

// The whole file, refused when it is larger than `maxBytes`. A read the system failed throws
// ReadFailure; a file that is too large or not a regular file throws Error.
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to "<path>.tmp" in the same folder, syncs it to the disk, renames it over
// `path` and syncs the folder. On failure before the rename the old file stays as it was and
// the temporary file is removed. The temporary file is made afresh, never through a link: a
// leftover of that name (a crash's, or one planted) is removed first. Once the rename is done
// the new file is in place, so a folder that cannot be synced only sets `warning`.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string* warning = nullptr);

// Keeps the file at `path` as "<path>.<tag>-<n>", n one past the newest kept copy (from 1), as
// a second link to the same data where the file system allows it, else as a copy; the oldest
// copies are removed so that at most kKeptCopies stay. The file at `path` is left in place.
// Returns the name it is kept under.
std::filesystem::path KeepBeside(const std::filesystem::path& path, std::string_view tag);

}  // namespace savefile
