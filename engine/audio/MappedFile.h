// A file mapped read-only into memory. Reading a clip's header through it touches only
// the pages the header is on, where reading the file would copy every track whole.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace eng {

class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* base = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (base != MAP_FAILED) {
        base_ = base;
        size_ = static_cast<size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (base_) ::munmap(base_, size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  explicit operator bool() const { return base_ != nullptr; }
  std::string_view View() const { return {static_cast<const char*>(base_), size_}; }
  const unsigned char* Data() const { return static_cast<const unsigned char*>(base_); }
  size_t Size() const { return size_; }
  // The system may read ahead and drop pages behind: the file is read front to back.
  void Sequential() const {
    if (base_) ::madvise(base_, size_, MADV_SEQUENTIAL);
  }

 private:
  void* base_ = nullptr;
  size_t size_ = 0;
};

}  // namespace eng
