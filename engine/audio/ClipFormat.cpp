/*
 * Works out a clip's rate, channels and frame count from its container headers, without decoding
 * any samples. ReadClipInfo picks the WAV or Ogg reader by the first four bytes. The WAV readers
 * walk the chunk list from offset 12, while the Ogg reader takes the first page and then searches
 * backwards for the last one. The little-endian helpers do no bounds checks, so each reader tests
 * the size before it loads a field.
 */
#include "engine/audio/ClipFormat.h"

#include <algorithm>

namespace eng {
namespace {

// Going through unsigned char keeps bytes of 0x80 and up from sign-extending: 44 AC gives 0xAC44,
// or 44100.
std::uint32_t U16(std::string_view b, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::uint64_t U64(std::string_view b, size_t at) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return static_cast<std::uint64_t>(U32(b, at)) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
}
bool Tag(std::string_view b, size_t at, std::string_view tag) {
  return at + tag.size() <= b.size() && b.substr(at, tag.size()) == tag;
}

// Formats whose every block holds the same number of frames: length follows from the size.
bool Uncompressed(std::uint32_t format) { return format == 1 || format == 3 || format == 6 || format == 7; }

}  // namespace

// Stricter than ReadWavInfo: fmt must come before data, and the data chunk must fit in `fileSize`,
// though its samples may lie beyond `b`.
std::optional<WavPcm> FindWavPcm(std::string_view b, std::uint64_t fileSize) {
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return std::nullopt;
  std::optional<WavPcm> pcm;
  bool haveFmt = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint64_t declared = U32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      if (declared < 16 || body + 16 > b.size()) return std::nullopt;
      const std::uint32_t format = U16(b, body), bits = U16(b, body + 14);
      const std::uint16_t channels = static_cast<std::uint16_t>(U16(b, body + 2));
      if (format != 1 || bits != 16 || channels == 0 || U16(b, body + 12) != 2u * channels) return std::nullopt;
      pcm = WavPcm{0, 0, U32(b, body + 4), channels};
      haveFmt = true;
    } else if (id == "data") {
      // Without a fmt chunk `pcm` is still empty, and the frame size below needs its channel
      // count.
      if (!haveFmt || body + declared > fileSize) return std::nullopt;
      const std::uint64_t frame = 2u * pcm->channels;
      pcm->offset = body;
      // Drops a trailing partial frame: stereo frames take 4 bytes, so 10 declared bytes become 8.
      pcm->bytes = declared - declared % frame;
      return pcm->bytes > 0 ? pcm : std::nullopt;
    }
    // The pad byte is not in the declared size: a 5-byte chunk takes up 6.
    at = body + declared + (declared & 1);
  }
  return std::nullopt;
}

std::optional<ClipInfo> ReadWavInfo(std::string_view b) {
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return std::nullopt;
  bool haveFmt = false, haveData = false, haveFact = false;
  std::uint32_t format = 0, rate = 0, blockAlign = 0, samplesPerBlock = 0, factFrames = 0;
  std::uint16_t channels = 0;
  std::uint64_t dataBytes = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint64_t declared = U32(b, at + 4);
    const size_t body = at + 8;
    // The loop condition keeps `body` within the buffer, so this subtraction cannot wrap.
    const std::uint64_t present = std::min<std::uint64_t>(declared, b.size() - body);
    if (id == "fmt ") {
      if (present < 16) return std::nullopt;
      format = U16(b, body);
      channels = static_cast<std::uint16_t>(U16(b, body + 2));
      rate = U32(b, body + 4);
      blockAlign = U16(b, body + 12);
      if (present >= 20) {
        const std::uint32_t extra = U16(b, body + 16);
        // The format code at offset 24 replaces 0xFFFE, so that Uncompressed judges the real
        // encoding.
        if (format == 0xFFFE && extra >= 22 && present >= 26)
          format = U16(b, body + 24);  // extensible
        else if (extra >= 2)
          samplesPerBlock = U16(b, body + 18);
      }
      haveFmt = true;
    } else if (id == "fact" && present >= 4) {
      factFrames = U32(b, body);
      haveFact = true;
    } else if (id == "data") {
      // The walk goes on after data, so a fmt or fact chunk behind it still counts.
      dataBytes = present;
      haveData = true;
    }
    // Chunks are padded to an even size; a truncated last chunk simply ends the walk.
    const std::uint64_t next = body + declared + (declared & 1);
    if (next > b.size()) break;
    at = static_cast<size_t>(next);
  }
  // A zero `blockAlign` has to be refused here because the lengths below divide by it.
  if (!haveFmt || !haveData || channels == 0 || rate == 0 || blockAlign == 0) return std::nullopt;
  ClipInfo info;
  info.sampleRate = rate;
  info.channels = channels;
  if (haveFact && !Uncompressed(format)) {
    info.frames = factFrames;
  } else if (Uncompressed(format)) {
    info.frames = dataBytes / blockAlign;
  } else if (samplesPerBlock) {
    // Dividing first counts whole blocks only: 2050 bytes in blocks of 1024 with 500 samples each
    // give 1000 frames.
    info.frames = dataBytes / blockAlign * samplesPerBlock;
  } else {
    return std::nullopt;
  }
  return info;
}

std::optional<ClipInfo> ReadOggInfo(std::string_view b) {
  constexpr size_t kHeader = 27;  // fixed part of a page header
  if (b.size() < kHeader || !Tag(b, 0, "OggS") || b[4] != 0) return std::nullopt;
  const std::uint32_t serial = U32(b, 14);
  const size_t segments = static_cast<unsigned char>(b[26]);
  // The segment table has one byte per segment, so with a single segment the first packet starts
  // at 28.
  const size_t packet = kHeader + segments;
  ClipInfo info;
  std::uint64_t preSkip = 0;
  if (Tag(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
    info.channels = static_cast<std::uint16_t>(static_cast<unsigned char>(b[packet + 11]));
    info.sampleRate = U32(b, packet + 12);
  } else if (Tag(b, packet, "OpusHead") && packet + 12 <= b.size()) {
    info.channels = static_cast<std::uint16_t>(static_cast<unsigned char>(b[packet + 9]));
    preSkip = U16(b, packet + 10);
    info.sampleRate = 48000;  // Opus granules always count 48 kHz frames
  } else {
    return std::nullopt;
  }
  if (info.channels == 0 || info.sampleRate == 0) return std::nullopt;
  // The last page of the stream carries the total frame count as its granule position.
  for (size_t at = b.size() - kHeader + 1; at-- > 0;) {
    // The search starts 27 bytes before the end, so a full page header fits at every `at`. The
    // serial check skips pages of other streams in the same file.
    if (b[at] != 'O' || !Tag(b, at, "OggS") || b[at + 4] != 0 || U32(b, at + 14) != serial) continue;
    const std::uint64_t granule = U64(b, at + 6);
    if (granule == ~std::uint64_t{0}) continue;  // a page where no packet ends
    // Opus counts its pre-skip in the granule: 48312 less 312 is 48000 frames, one second. A
    // granule below the pre-skip gives 0 instead of wrapping.
    info.frames = granule > preSkip ? granule - preSkip : 0;
    return info;
  }
  return info;
}

std::optional<ClipInfo> ReadClipInfo(std::string_view bytes) {
  if (Tag(bytes, 0, "RIFF")) return ReadWavInfo(bytes);
  if (Tag(bytes, 0, "OggS")) return ReadOggInfo(bytes);
  return std::nullopt;
}

}  // namespace eng
