// File operations for save files that never leave a torn or empty file behind: a reader sees
// the old file or the new one, whatever moment a crash or a full disk strikes. POSIX only.
// Every function throws savefile::Error (SaveCodec.h) with the path and the system's reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace savefile {

// Why a file name may not be used inside the data folder (it is absolute, has a ".." segment
// or a NUL byte), or nothing when it may. "/" separates sub-folders.
std::optional<std::string> NameRefusal(std::string_view name);

// The whole file, refused when it is larger than `maxBytes`.
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to "<path>.tmp" in the same folder, syncs it to the disk, renames it over
// `path` and syncs the folder. On failure before the rename the old file stays as it was and
// the temporary file is removed.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Keeps the file at `path` under the first free name "<path>.<tag>-<n>" (n from 1), as a
// second link to the same data where the file system allows it, else as a copy. The file at
// `path` is left in place. Returns the name it is kept under.
std::filesystem::path KeepBeside(const std::filesystem::path& path, std::string_view tag);

}  // namespace savefile
