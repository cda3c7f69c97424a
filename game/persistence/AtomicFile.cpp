/*
 * Reads, replaces and sets aside save files so that an interrupted write leaves the old contents
 * or the new, not a mixture. ReplaceFile writes a temporary file, syncs it, renames it over the
 * target and syncs the folder, in that order, since a rename that reached the disk before the data
 * could leave a damaged save. KeepBeside keeps a numbered copy and ReadFileBytes reads up to a
 * limit. Failed system calls are thrown as Error with the system's reason.
 */
#include "game/persistence/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "game/persistence/SaveCodec.h"

namespace savefile {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int err) {
  throw Error(what + " " + path.string() + ": " + std::strerror(err));
}

// Closes on every path out; Close() reports the error of an explicit close.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int Close() {
    const int r = ::close(fd_);
    // Forgotten even when close fails, so the destructor cannot close the number again after
    // another open has reused it.
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SyncFolder(const fs::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) Fail("cannot open the folder", folder, errno);
  // Some file systems cannot sync a folder at all; there is nothing more to do on them.
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) Fail("cannot sync the folder", folder, errno);
}

void CopyInto(const fs::path& from, int toFd, const fs::path& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) Fail("cannot open", from, errno);
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(in.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", from, errno);
    }
    if (n == 0) break;
    WriteAll(toFd, std::string_view(buf, static_cast<std::size_t>(n)), to);
  }
  if (::fsync(toFd) != 0) Fail("cannot sync", to, errno);
}

}  // namespace

// Returns the reason for refusing a name, or nullopt to accept it. Parts are compared whole, so
// "a/../b" is refused while "a..b" passes; an empty name passes too.
std::optional<std::string> NameRefusal(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  if (!name.empty() && name.front() == '/') return "it is absolute";
  for (std::size_t start = 0;;) {
    const std::size_t slash = name.find('/', start);
    if (name.substr(start, slash == std::string_view::npos ? slash : slash - start) == "..")
      return "it climbs out with \"..\"";
    if (slash == std::string_view::npos) return std::nullopt;
    start = slash + 1;
  }
}

std::string ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail("cannot read", path, errno);
  if (!S_ISREG(st.st_mode)) throw Error(path.string() + " is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    throw Error(path.string() + " is " + std::to_string(st.st_size) + " bytes, more than a save file can be (" +
                std::to_string(maxBytes) + ")");
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path, errno);
    }
    if (n == 0) break;
    // Checked again while reading, because the file may grow after fstat gave its size.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes)
      throw Error(path.string() + " grew past the largest size a save file can be");
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

void ReplaceFile(const fs::path& path, std::string_view bytes) {
  // The temporary file sits beside the target because rename works only within one file system.
  const fs::path tmp = path.string() + ".tmp";
  {
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) Fail("cannot create", tmp, errno);
    try {
      WriteAll(fd.get(), bytes, tmp);
      if (::fsync(fd.get()) != 0) Fail("cannot sync", tmp, errno);
      // Closed explicitly because some file systems report a failed write only now; the destructor
      // would ignore it.
      if (fd.Close() != 0) Fail("cannot close", tmp, errno);
      if (::rename(tmp.c_str(), path.c_str()) != 0) Fail("cannot move the new file over", path, errno);
    } catch (const Error&) {
      ::unlink(tmp.c_str());
      throw;
    }
  }
  fs::path folder = path.parent_path();
  // The rename is already done, so an Error from here leaves the new contents in place.
  SyncFolder(folder.empty() ? fs::path(".") : folder);
}

fs::path KeepBeside(const fs::path& path, std::string_view tag) {
  for (int n = 1; n < 1000; ++n) {
    const fs::path kept = path.string() + "." + std::string(tag) + "-" + std::to_string(n);
    // link fails if the name exists, so an earlier copy is not overwritten. Both names then share
    // one file; ReplaceFile swaps in a new one, which leaves the kept contents alone.
    if (::link(path.c_str(), kept.c_str()) == 0) return kept;
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP && errno != ENOSYS)
      Fail("cannot keep a copy of", path, errno);
    // No second links here: copy the bytes instead.
    Fd out(::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    // O_EXCL gives the copy the same rule: a name taken meanwhile moves on to the next number.
    if (out.get() < 0) {
      if (errno == EEXIST) continue;
      Fail("cannot create", kept, errno);
    }
    try {
      CopyInto(path, out.get(), kept);
      if (out.Close() != 0) Fail("cannot close", kept, errno);
    } catch (const Error&) {
      ::unlink(kept.c_str());
      throw;
    }
    return kept;
  }
  throw Error("cannot keep a copy of " + path.string() + ": every name up to " + std::string(tag) + "-999 is taken");
}

}  // namespace savefile
