#include "engine/audio/AudioBackend.h"

namespace eng {
namespace {

// Timing, looping, volume and the record all live in the audio system, so there is
// nothing left to do here but say yes.
class SilentBackend final : public AudioBackend {
 public:
  AudioBackendKind Kind() const override { return AudioBackendKind::Silent; }
  bool Prepare(const AudioClip&, std::optional<std::string_view>) override { return true; }
  void Start(std::uint64_t, const AudioClip&, double, bool, float) override {}
  void SetVolume(std::uint64_t, float) override {}
  void Finish(std::uint64_t, bool) override {}
  void SetPaused(bool) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace eng
