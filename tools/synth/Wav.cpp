/*
 * Encodes rendered audio as 16-bit PCM WAV bytes and decodes such bytes back to floats. Writing
 * builds the whole file in memory with the little-endian Put helpers, stores it under a temporary
 * name and then renames it. Reading loads the whole file, walks its chunks in order and returns at
 * the first data chunk, which must come after a fmt chunk.
 */
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace synth {
namespace fs = std::filesystem;
namespace {

void Put16(std::vector<char>& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The caller must have checked that four bytes exist at `at`. The top byte is widened to unsigned
// first, because 128 or more shifted by 24 does not fit a signed int.
std::uint32_t Get32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Get16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::optional<std::string> WriteWav(const fs::path& file, const Audio& audio) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
  std::vector<char> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // The RIFF size leaves out the first 8 bytes: 100 samples give 200 data bytes, a 244-byte file
  // and 236 here.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<std::uint16_t>(audio.channels));
  Put32(b, static_cast<std::uint32_t>(audio.rate));
  Put32(b, static_cast<std::uint32_t>(audio.rate * audio.channels * 2));
  Put16(b, static_cast<std::uint16_t>(audio.channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float s : audio.samples) {
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    // The bits stay two's complement: -1.0 becomes -32767, which is 0x8001 and is stored as 01 80.
    Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }

  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const fs::path temp = fs::path(file).concat(".part");
  bool written = false;
  {
    // The scope closes the stream before the rename. A parent directory that could not be created
    // shows up here as a failed open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
    written = static_cast<bool>(out);
  }
  if (written) fs::rename(temp, file, ec);
  if (!written || ec) {
    fs::remove(temp, ec);
    return "cannot write " + file.string();
  }
  return std::nullopt;
}

std::optional<Audio> ReadWav(const fs::path& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Audio> {
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read");
  // Unsigned bytes keep values above 127 from sign-extending when Get16 and Get32 combine them.
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return fail("not a RIFF WAVE file");
  Audio a;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t size = Get32(b, at + 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) return fail("chunk '" + tag + "' runs past the end");
    if (tag == "fmt ") {
      if (size < 16) return fail("short fmt chunk");
      if (Get16(b, body) != 1 || Get16(b, body + 14) != 16) return fail("not 16-bit PCM");
      a.channels = Get16(b, body + 2);
      a.rate = static_cast<int>(Get32(b, body + 4));
      if (a.channels < 1 || a.rate < 1) return fail("bad format");
      haveFormat = true;
    } else if (tag == "data") {
      if (!haveFormat) return fail("data before fmt");
      a.samples.resize(size / 2);
      // Dividing by 32768 maps -32768 to exactly -1, so a written 1.0 (32767) reads back as about
      // 0.99997.
      for (std::size_t i = 0; i < a.samples.size(); ++i)
        a.samples[i] = static_cast<float>(static_cast<std::int16_t>(Get16(b, body + 2 * i))) / 32768.0f;
      return a;
    }
    // Chunks start on even offsets: a 5-byte body at 44 is followed by one pad byte, so the next
    // header is at 50.
    at = body + size + (size & 1);
  }
  return fail("no data chunk");
}

}  // namespace synth
