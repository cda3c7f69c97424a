// Clip lengths read from file headers: the silent backend times clips by these alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/ClipFormat.h"

namespace {
using audiotest::Bytes;
using audiotest::OpusHead;
using audiotest::Page;
using audiotest::PutU16;
using audiotest::PutU32;
using audiotest::VorbisId;

// A RIFF chunk is a four-character id, a little-endian size and the body, padded to an even
// length. The size leaves the padding out: a 5-byte body is recorded as 5 but takes 6 bytes, and a
// reader that forgets this misses the next chunk.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  PutU32(s, static_cast<std::uint32_t>(body.size()));
  s += body;
  if (body.size() % 2) s += '\0';
  return s;
}
// Without an extension the body is the plain 16 bytes. With one, a two-byte length comes before
// it, as the extensible and compressed formats need.
std::string Fmt(std::uint32_t format, std::uint32_t channels, std::uint32_t rate, std::uint32_t blockAlign,
                std::uint32_t bits, const std::string& extension = {}) {
  std::string b;
  PutU16(b, format);
  PutU16(b, channels);
  PutU32(b, rate);
  PutU32(b, rate * blockAlign);
  PutU16(b, blockAlign);
  PutU16(b, bits);
  if (!extension.empty()) {
    PutU16(b, static_cast<std::uint32_t>(extension.size()));
    b += extension;
  }
  return Chunk("fmt ", b);
}
// The size covers "WAVE" and the chunks, but not the eight bytes of "RIFF" and the size itself.
std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  PutU32(s, static_cast<std::uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}
// Gives the four little-endian bytes, not digits, so a number can be joined into a string
// expression.
std::string U32Text(std::uint32_t v) {
  std::string s;
  PutU32(s, v);
  return s;
}

// Also used for the Ogg cases. Empty seconds mean the bytes must be rejected, and channels is then
// not checked.
struct WavCase {
  const char* name;
  std::string bytes;
  std::optional<double> seconds;
  std::uint16_t channels = 0;
};

TEST(ClipFormat, WavLengthFromItsChunks) {
  std::string extensible;  // valid bits, channel mask, then the PCM sub-format GUID
  PutU16(extensible, 16);
  PutU32(extensible, 3);
  // The outer format code is 0xFFFE, so the real one has to be read here: 1, as for plain PCM.
  PutU16(extensible, 1);
  extensible += std::string(14, '\0');
  // With this, 2048 bytes in blocks of 512 are 4 * 1017 = 4068 frames, or 0.5085 s. The case with
  // a fact chunk expects 4000 / 8000 = 0.5 s, so the fact count must win.
  std::string adpcmExt;
  PutU16(adpcmExt, 1017);  // frames per block

  // Built by hand because Chunk would write the true size. The header promises 16000 bytes, but
  // 4000 are there: 2000 frames, 0.25 s.
  std::string truncated = Riff(Fmt(1, 1, 8000, 2, 16) + "data" + U32Text(16000) + Bytes(4000));
  // For uncompressed data the length is bytes / block size / rate, as in 16000 / 2 / 8000 = 1 s.
  // Empty data is a valid clip of 0 s, while a missing data chunk is a rejection.
  const std::vector<WavCase> cases = {
      {"16-bit mono", Riff(Fmt(1, 1, 8000, 2, 16) + Chunk("data", Bytes(16000))), 1.0, 1},
      {"16-bit stereo", Riff(Fmt(1, 2, 44100, 4, 16) + Chunk("data", Bytes(4 * 4410))), 0.1, 2},
      {"8-bit", Riff(Fmt(1, 1, 11025, 1, 8) + Chunk("data", Bytes(11025))), 1.0, 1},
      {"32-bit float", Riff(Fmt(3, 2, 8000, 8, 32) + Chunk("data", Bytes(8 * 4000))), 0.5, 2},
      {"extensible PCM", Riff(Fmt(0xFFFE, 2, 8000, 4, 16, extensible) + Chunk("data", Bytes(4 * 2000))), 0.25, 2},
      {"odd-sized chunk before the data is padded",
       Riff(Fmt(1, 1, 8000, 2, 16) + Chunk("LIST", Bytes(5)) + Chunk("data", Bytes(8000))), 0.5, 1},
      {"data before fmt", Riff(Chunk("data", Bytes(8000)) + Fmt(1, 1, 8000, 2, 16)), 0.5, 1},
      {"data longer than the file counts what is there", truncated, 0.25, 1},
      {"compressed with a fact chunk",
       Riff(Fmt(0x11, 1, 8000, 512, 4, adpcmExt) + Chunk("fact", U32Text(4000)) + Chunk("data", Bytes(2048))), 0.5, 1},
      {"compressed without fact: frames per block",
       Riff(Fmt(0x11, 1, 8000, 512, 4, adpcmExt) + Chunk("data", Bytes(2048))), 4 * 1017 / 8000.0, 1},
      {"empty data", Riff(Fmt(1, 1, 8000, 2, 16) + Chunk("data", "")), 0.0, 1},
      {"no fmt", Riff(Chunk("data", Bytes(100))), std::nullopt},
      {"no data", Riff(Fmt(1, 1, 8000, 2, 16)), std::nullopt},
      {"zero rate", Riff(Fmt(1, 1, 0, 2, 16) + Chunk("data", Bytes(100))), std::nullopt},
      {"zero channels", Riff(Fmt(1, 0, 8000, 2, 16) + Chunk("data", Bytes(100))), std::nullopt},
      {"fmt too short", Riff(Chunk("fmt ", Bytes(10)) + Chunk("data", Bytes(100))), std::nullopt},
      {"compressed, no way to count", Riff(Fmt(0x55, 1, 8000, 1, 0) + Chunk("data", Bytes(100))), std::nullopt},
      {"not WAVE", "RIFF" + U32Text(4) + "AVI ", std::nullopt},
      {"shorter than a header", "RIFF", std::nullopt},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = eng::ReadClipInfo(c.bytes);
    // Stops on a mismatch, so both values are known to be present once the next line has skipped
    // the rejected cases.
    ASSERT_EQ(info.has_value(), c.seconds.has_value());
    if (!info) continue;
    EXPECT_NEAR(info->Seconds(), *c.seconds, 1e-9);
    EXPECT_EQ(info->channels, c.channels);
  }
}

TEST(ClipFormat, OggLengthFromTheLastPageOfTheStream) {
  // In Ogg, a granule position of all ones marks a page on which no packet ends, so it must not be
  // read as a length.
  const std::uint64_t noPacketEnds = ~std::uint64_t{0};
  // The length is the last usable granule position over the rate: 88200 / 44100 = 2 s. Opus first
  // takes off its pre-skip, (48312 - 312) / 48000 = 1 s, and ignores the 44100 in its header.
  const std::vector<WavCase> cases = {
      {"vorbis", Page(7, 0, VorbisId(2, 44100)) + Page(7, 44100, Bytes(300)) + Page(7, 88200, Bytes(40)), 2.0, 2},
      {"a last page where no packet ends is skipped",
       Page(7, 0, VorbisId(1, 22050)) + Page(7, 11025, Bytes(50)) + Page(7, noPacketEnds, Bytes(50)), 0.5, 1},
      {"pages of another stream are skipped",
       Page(7, 0, VorbisId(1, 8000)) + Page(7, 8000, Bytes(50)) + Page(9, 999999, Bytes(50)), 1.0, 1},
      {"opus counts 48 kHz after its pre-skip", Page(3, 0, OpusHead(2, 312)) + Page(3, 48000 + 312, Bytes(60)), 1.0, 2},
      {"headers only", Page(7, 0, VorbisId(1, 8000)), 0.0, 1},
      {"another codec", Page(7, 0, "\x80theora" + Bytes(40)), std::nullopt},
      {"zero rate", Page(7, 0, VorbisId(1, 0)) + Page(7, 100, Bytes(10)), std::nullopt},
      {"neither WAV nor Ogg", "ID3\x03" + Bytes(100), std::nullopt},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = eng::ReadClipInfo(c.bytes);
    ASSERT_EQ(info.has_value(), c.seconds.has_value());
    if (!info) continue;
    EXPECT_NEAR(info->Seconds(), *c.seconds, 1e-9);
    EXPECT_EQ(info->channels, c.channels);
  }
}

TEST(ClipFormat, PcmSamplesFoundInPlaceOnlyForWhole16BitPcm) {
  // Stereo 16-bit frames are 4 bytes, so 4002 bytes hold 1000 frames and 2 bytes over.
  const std::string data = Chunk("data", Bytes(4002));  // a half frame of stereo at its end
  const std::string pcm = Riff(Fmt(1, 2, 44100, 4, 16) + data + Chunk("LIST", "INFO"));
  // A fileSize of 0 stands for the real length of the bytes. The 40 makes the file end before the
  // samples, which start at 44. Float data and data before fmt can be timed by ReadClipInfo, but
  // are refused here.
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t fileSize;
    bool found;
  } cases[] = {
      {"16-bit stereo PCM", pcm, pcm.size(), true},
      {"data past the end of the file", pcm, 40, false},
      {"8-bit PCM", Riff(Fmt(1, 2, 44100, 2, 8) + data), 0, false},
      {"float", Riff(Fmt(3, 2, 44100, 8, 32) + data), 0, false},
      {"data before fmt", Riff(data + Fmt(1, 2, 44100, 4, 16)), 0, false},
      {"no data", Riff(Fmt(1, 2, 44100, 4, 16)), 0, false},
      {"not a WAV", "OggS and more bytes than twelve", 0, false},
  };
  for (Case& c : cases) {
    const auto found = eng::FindWavPcm(c.bytes, c.fileSize ? c.fileSize : c.bytes.size());
    EXPECT_EQ(found.has_value(), c.found) << c.name;
    // A result that should not exist has already failed above, so its fields are not checked.
    if (!found || !c.found) continue;
    // 12 bytes of RIFF header, 8 + 16 of fmt and 8 of data header make 44.
    EXPECT_EQ(found->offset, 44u) << "just past the data chunk's header";
    EXPECT_EQ(found->bytes, 4000u) << "whole frames only";
    EXPECT_EQ(found->sampleRate, 44100u);
    EXPECT_EQ(found->channels, 2);
  }
}

}  // namespace
