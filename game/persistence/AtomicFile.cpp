/*
 * Reads save files whole, replaces them through a temporary sibling and a rename, and sets
 * numbered copies aside. ReplaceFile goes through CreateFresh, WriteAll, fsync, close and rename
 * in that order, then SyncFolder, since a rename outlasts a crash only once its folder is synced.
 * System errors become exceptions through Fail and FailRead, which are handed errno, so nothing
 * may disturb errno between the failing call and them. The fault hook is the one piece of shared
 * state; Injected sets errno from it, so an injected failure takes the same path as a real one.
 */
#include "game/persistence/AtomicFile.h"

#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>

#include "game/persistence/SaveCodec.h"

namespace savefile {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int err) {
  throw Error(what + " " + path.string() + ": " + std::strerror(err));
}
// ReadFileBytes alone reports this way. Failed reads in CopyInto go through Fail, so KeepBeside
// throws a plain Error for them.
[[noreturn]] void FailRead(const std::string& what, const fs::path& path, int err) {
  throw ReadFailure(what + " " + path.string() + ": " + std::strerror(err));
}

// Built on first use; an empty hook means no step is made to fail.
FaultHook& Faults() {
  static FaultHook hook;
  return hook;
}
// The injected errno for this step, set in errno too, or 0.
int Injected(Step step, const fs::path& path) {
  const int err = Faults() ? Faults()(step, path) : 0;
  if (err != 0) errno = err;
  return err;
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
    // Forgotten even when close reports an error: the number may already belong to another open
    // file, and the destructor must not close that one.
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    if (Injected(Step::Write, path)) Fail("cannot write", path, errno);
    // write may take fewer bytes than offered, so the part taken is cut off and the rest tried
    // again: of 10000 bytes with 4096 taken, 5904 remain. EINTR means nothing was written and the
    // same bytes go again.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SyncFolder(const fs::path& folder) {
  // Needs a non-empty path; ReplaceFile passes "." for a bare file name. An injected fault skips
  // the fsync below, and EINVAL or ENOTSUP is let pass whether injected or real.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) Fail("cannot open the folder", folder, errno);
  // Some file systems cannot sync a folder at all; there is nothing more to do on them.
  if ((Injected(Step::SyncFolder, folder) || ::fsync(dir.get()) != 0) && errno != EINVAL && errno != ENOTSUP)
    Fail("cannot sync the folder", folder, errno);
#ifdef __EMSCRIPTEN__
  // In the browser the data folder is a copy in memory of the page's persistent storage;
  // this is where the copy is written back (web/pre.js).
  EM_ASM(if (Module.goldleafPersist) Module.goldleafPersist(););
#endif
}

// The caller owns `toFd` and closes it; `to` only names it for error lines and the fault hook.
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

// Opens a new file that no other name or link shares, never following a link. A leftover of
// the name that is not a folder is removed first: it is ours, from a run that stopped halfway,
// or was put there to have the game write through it.
int CreateFresh(const fs::path& file) {
  for (int attempt = 0;; ++attempt) {
    if (Injected(Step::Open, file)) return -1;
    // O_EXCL makes an existing name fail with EEXIST, even a link that points nowhere. Only the
    // first EEXIST leads to a removal; if the name is taken again on the second try, the caller
    // gets that error.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt > 0) return fd;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return -1;
    // lstat and unlink act on a link itself, so its target is untouched. An empty folder is
    // removed too; one that rmdir cannot remove is reported as EISDIR.
    if (S_ISDIR(st.st_mode) ? ::rmdir(file.c_str()) != 0 : ::unlink(file.c_str()) != 0) {
      if (S_ISDIR(st.st_mode)) errno = EISDIR;
      return -1;
    }
  }
}

// Kept copies "<name>.<tag>-<n>" beside `path`, by n.
std::map<long, fs::path> KeptCopies(const fs::path& path, std::string_view tag) {
  // Ordered by number, which KeepBeside relies on: the first entry is the oldest copy and the last
  // the newest.
  std::map<long, fs::path> out;
  const std::string prefix = path.filename().string() + "." + std::string(tag) + "-";
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  // With the error code, a folder that cannot be listed ends the walk instead of throwing, and
  // whatever was found so far is returned.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Nine digits at most keep stol in range even for a 32-bit long: 999999999 is below
    // 2147483647.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    out[std::stol(digits)] = it->path();
  }
  return out;
}

}  // namespace

void SetFaultsForTests(FaultHook hook) { Faults() = std::move(hook); }

std::optional<std::string> NameRefusal(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  if (!name.empty() && name.front() == '/') return "it is absolute";
  for (std::size_t start = 0;;) {
    const std::size_t slash = name.find('/', start);
    // Whole segments are compared, so "a..b" passes. For "a/../b" the first segment is "a"; the
    // next starts at 2, ends before the slash at 4 and is "..", which is refused.
    if (name.substr(start, slash == std::string_view::npos ? slash : slash - start) == "..")
      return "it climbs out with \"..\"";
    if (slash == std::string_view::npos) return std::nullopt;
    start = slash + 1;
  }
}

std::string ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
  Fd fd(Injected(Step::Open, path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) FailRead("cannot open", path, errno);
  struct stat st {};
  // Asks about the open descriptor, not the path, so the checks apply to the very file that is
  // read even if the name is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) FailRead("cannot read", path, errno);
  if (!S_ISREG(st.st_mode)) throw Error(path.string() + " is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    throw Error(path.string() + " is " + std::to_string(st.st_size) + " bytes, more than a save file can be (" +
                std::to_string(maxBytes) + ")");
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = Injected(Step::Read, path) ? -1 : ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailRead("cannot read", path, errno);
    }
    if (n == 0) break;
    // The file may have grown since fstat, so the limit is checked again on the bytes really read;
    // exactly `maxBytes` still passes.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes)
      throw Error(path.string() + " grew past the largest size a save file can be");
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

void ReplaceFile(const fs::path& path, std::string_view bytes, std::string* warning) {
  // In the same folder because rename cannot move a file between file systems.
  const fs::path tmp = path.string() + ".tmp";
  {
    Fd fd(CreateFresh(tmp));
    if (fd.get() < 0) Fail("cannot create", tmp, errno);
    try {
      WriteAll(fd.get(), bytes, tmp);
      // Must come before the rename; otherwise a crash could leave the final name on a file whose
      // bytes never reached the disk.
      if (Injected(Step::SyncFile, tmp) || ::fsync(fd.get()) != 0) Fail("cannot sync", tmp, errno);
      // Really closed before the hook is asked, so an injected close failure leaves no descriptor
      // open.
      const int closed = fd.Close();
      if (Injected(Step::Close, tmp) || closed != 0) Fail("cannot close", tmp, errno);
      if (Injected(Step::Rename, path) || ::rename(tmp.c_str(), path.c_str()) != 0)
        Fail("cannot move the new file over", path, errno);
    } catch (const Error&) {
      ::unlink(tmp.c_str());
      throw;
    }
  }
  fs::path folder = path.parent_path();
  try {
    SyncFolder(folder.empty() ? fs::path(".") : folder);
  } catch (const Error& e) {
    if (warning) *warning = e.what();
  }
}

fs::path KeepBeside(const fs::path& path, std::string_view tag) {
  // Room is made for the new copy first: with 1, 2 and 3 kept and a limit of 3, copy 1 is removed
  // and the new one becomes 4. Numbers go on from the newest, so their order stays the order of
  // age.
  std::map<long, fs::path> copies = KeptCopies(path, tag);
  // The newest stay; a player has no use for a hundred copies of one damaged file.
  while (static_cast<int>(copies.size()) >= kKeptCopies) {
    ::unlink(copies.begin()->second.c_str());
    copies.erase(copies.begin());
  }
  const long first = copies.empty() ? 1 : copies.rbegin()->first + 1;
  for (long n = first; n < first + 1000; ++n) {
    const fs::path kept = path.string() + "." + std::string(tag) + "-" + std::to_string(n);
    // link never replaces an existing name. The kept name holds the old bytes even after
    // ReplaceFile, because the rename there puts a new file under `path` and does not write into
    // the old one.
    if (::link(path.c_str(), kept.c_str()) == 0) return kept;
    if (errno == EEXIST) continue;
    // These errors mean that no second link can be made here; any other one is a real failure.
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP && errno != ENOSYS)
      Fail("cannot keep a copy of", path, errno);
    // No second links here: copy the bytes instead.
    Fd out(::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
  throw Error("cannot keep a copy of " + path.string() + ": no free name from " + std::string(tag) + "-" +
              std::to_string(first));
}

}  // namespace savefile
