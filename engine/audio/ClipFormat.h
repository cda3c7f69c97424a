// What the engine needs to know about an audio file without decoding it: its length.
// Both backends take a clip's length from here, so the silent one times a clip exactly
// as the device one does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

struct ClipInfo {
  std::uint64_t frames = 0;      // samples per channel
  std::uint32_t sampleRate = 0;  // frames per second
  std::uint16_t channels = 0;
  // Length in seconds.
  double Seconds() const { return sampleRate ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// RIFF/WAVE: PCM, float, A-law/mu-law and compressed formats with a "fact" chunk.
// A data chunk that claims more bytes than the file holds counts what is there.
std::optional<ClipInfo> ReadWavInfo(std::string_view bytes);
// Ogg Vorbis or Ogg Opus: rate from the first packet, length from the last page's granule.
std::optional<ClipInfo> ReadOggInfo(std::string_view bytes);
// Where the samples of a plain 16-bit PCM WAV lie in its file, so that they can be
// converted straight from the file. Nothing for any other format, or when the data
// chunk is not wholly in `bytes` (only the head of the file is needed: `fileSize` says
// how long the whole file is).
struct WavPcm {
  std::uint64_t offset = 0, bytes = 0;  // the data chunk's samples, whole frames only
  std::uint32_t sampleRate = 0;
  std::uint16_t channels = 0;
};
std::optional<WavPcm> FindWavPcm(std::string_view head, std::uint64_t fileSize);
// Whichever of the two the bytes are; nothing for anything else.
std::optional<ClipInfo> ReadClipInfo(std::string_view bytes);

}  // namespace eng
