// Small WAV (and header-only Ogg) clips written into a temporary assets tree, and an
// engine booted on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/audio/AudioSystem.h"

namespace audiotest {

namespace fs = std::filesystem;

inline void PutU16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutU32(std::string& s, std::uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}

// A 16-bit PCM WAV of `frames` sine samples per channel.
inline std::string WavBytes(std::uint32_t frames, std::uint32_t rate = 8000, std::uint16_t channels = 1) {
  const std::uint32_t blockAlign = 2u * channels;
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i)
    for (std::uint16_t c = 0; c < channels; ++c)
      PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.2))));
  std::string s = "RIFF";
  PutU32(s, static_cast<std::uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  PutU32(s, 16);
  PutU16(s, 1);
  PutU16(s, channels);
  PutU32(s, rate);
  PutU32(s, rate * blockAlign);
  PutU16(s, blockAlign);
  PutU16(s, 16);
  s += "data";
  PutU32(s, static_cast<std::uint32_t>(data.size()));
  return s + data;
}

inline std::string WavOfSeconds(double seconds, std::uint32_t rate = 8000) {
  return WavBytes(static_cast<std::uint32_t>(std::lround(seconds * rate)), rate);
}

inline void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string Bytes(size_t n) { return std::string(n, '\x01'); }

// One Ogg page holding one whole packet (CRC left zero: lengths do not check it).
inline std::string Page(std::uint32_t serial, std::uint64_t granule, const std::string& packet) {
  std::string s = "OggS";
  s += '\0';
  s += '\0';
  PutU32(s, static_cast<std::uint32_t>(granule));
  PutU32(s, static_cast<std::uint32_t>(granule >> 32));
  PutU32(s, serial);
  PutU32(s, 0);
  PutU32(s, 0);
  std::string lacing;
  size_t left = packet.size();
  while (left >= 255) {
    lacing += '\xFF';
    left -= 255;
  }
  lacing += static_cast<char>(left);
  s += static_cast<char>(lacing.size());
  return s + lacing + packet;
}
inline std::string VorbisId(std::uint32_t channels, std::uint32_t rate) {
  std::string p = "\x01vorbis";
  PutU32(p, 0);
  p += static_cast<char>(channels);
  PutU32(p, rate);
  return p + std::string(16, '\0');
}
inline std::string OpusHead(std::uint32_t channels, std::uint32_t preSkip) {
  std::string p = "OpusHead";
  p += '\x01';
  p += static_cast<char>(channels);
  PutU16(p, preSkip);
  PutU32(p, 44100);  // the input rate is only informational
  return p + std::string(3, '\0');
}

// Clip lengths used throughout, in seconds.
constexpr double kJump = 0.5;   // Sound/SFX/Jump.wav: 30 frames of 1/60 s
constexpr double kDame = 0.25;  // Sound/SFX/Girl/Girl_Dame.wav
constexpr double kStage = 1.0;  // Sound/BGM/Stage_1.wav, in the generated root
constexpr double kLong = 3.0;   // Sound/BGM/Long.wav

// A temporary assets folder and a generated-assets folder with the clips above, plus a
// text file and a broken WAV that must not count as clips.
class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    root_ =
        fs::temp_directory_path() / ("goldleaf-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    WriteFile(Assets() / "Sound/SFX/Jump.wav", WavOfSeconds(kJump));
    WriteFile(Assets() / "Sound/SFX/Girl/Girl_Dame.wav", WavOfSeconds(kDame));
    WriteFile(Assets() / "Sound/SFX/Notes.txt", "not a sound");
    WriteFile(Assets() / "Sound/SFX/Broken.wav", "RIFF....WAVEjunk");
    WriteFile(Generated() / "Sound/BGM/Stage_1.wav", WavOfSeconds(kStage));
    WriteFile(Assets() / "Sound/BGM/Long.wav", WavOfSeconds(kLong));
    Boot();
  }
  void TearDown() override {
    harness_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Boot() {
    harness_.reset();
    eng::Harness::Options options;
    options.assetsDir = Assets();
    options.generatedAssetsDir = Generated();
    harness_ = std::make_unique<eng::Harness>(options);
  }

  fs::path Assets() const { return root_ / "assets"; }
  fs::path Generated() const { return root_ / "generated"; }
  eng::Harness& H() { return *harness_; }
  eng::AudioSystem& Audio() { return eng::Engine::Current().System<eng::AudioSystem>(); }

  fs::path root_;
  std::unique_ptr<eng::Harness> harness_;
};

}  // namespace audiotest
