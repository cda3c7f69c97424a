// goldleaf-synth: renders a sound recipe to a WAV file; the build runs it over every recipe.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/synth/Analysis.h"
#include "tools/synth/RecipeParser.h"
#include "tools/synth/Renderer.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Loudness.h"
#include "tools/synth/Wav.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: goldleaf-synth [-I DIR]... [--depfile FILE] [--solo INSTRUMENT] [--loudness LUFS] RECIPE OUTPUT.wav\n"
    "       goldleaf-synth [-I DIR]... --check RECIPE...\n"
    "       goldleaf-synth --info WAV...\n"
    "Renders a sound recipe (see docs/sound.md) to 16-bit PCM WAV. --check only parses;\n"
    "--info prints the length, levels and spectrum of WAV files. --solo renders one instrument\n"
    "alone at the level it has in the full mix, to check a mix by numbers. --loudness masters the\n"
    "clip to that integrated loudness (BS.1770), limited at the recipe's peak level.\n";

std::string DepEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Make-style rule naming every file the clip was made from, so the build re-runs the recipe
// when an include changes too.
bool WriteDepfile(const fs::path& depfile, const fs::path& output, const synth::Recipe& recipe) {
  std::error_code ec;
  if (depfile.has_parent_path()) fs::create_directories(depfile.parent_path(), ec);
  std::ofstream out(depfile, std::ios::trunc);
  // Absolute, normalised paths name the same file whatever directory the build runs from, and fold
  // away any ".." left by an include.
  out << DepEscape(fs::absolute(output).lexically_normal().string()) << ":";
  for (const std::string& source : recipe.sources)
    out << " \\\n  " << DepEscape(fs::absolute(source).lexically_normal().string());
  out << "\n";
  return static_cast<bool>(out);
}

// One instrument of the recipe, scaled as the full mix was.
synth::Audio Solo(const synth::Recipe& recipe, const std::string& name) {
  // Notes refer to instruments by index, so the name is resolved to one first. If two instruments
  // share a name, the last one wins.
  int index = -1;
  for (std::size_t i = 0; i < recipe.instruments.size(); ++i)
    if (recipe.instruments[i].name == name) index = static_cast<int>(i);
  if (index < 0) throw synth::RecipeError(recipe.file, 1, "no instrument '" + name + "' to solo");
  synth::Recipe raw = recipe;
  // With normalising off, Render returns the level as mixed, which is what the scale below has to
  // be worked out from.
  raw.normalize = false;
  raw.peakDb = 60.0;  // a ceiling nothing reaches: the raw mix is only measured
  float peak = 0.0f;
  for (float s : synth::Render(raw).samples) peak = std::max(peak, std::abs(s));
  // The gain that brings the full mix to its target peak. With peakDb -6 the target is about
  // 0.501, so a raw peak of 2.0 gives a scale of about 0.25. Without normalising the full mix
  // keeps its raw level, hence 1.
  const float scale = recipe.normalize ? static_cast<float>(std::pow(10.0, recipe.peakDb / 20.0) / peak) : 1.0f;
  // Only notes are removed; the instrument list stays whole so that the remaining indices still
  // point at the right entry.
  std::erase_if(raw.notes, [index](const synth::Note& n) { return n.instrument != index; });
  if (raw.notes.empty()) throw synth::RecipeError(recipe.file, 1, "instrument '" + name + "' plays no note");
  // `raw` still has normalising off here. Otherwise the lone instrument would be raised to the
  // target peak by itself and its level in the mix would be lost.
  synth::Audio solo = synth::Render(raw);
  for (float& s : solo.samples) s *= scale;
  return solo;
}

// Brings a clip to the loudness of its group, so a click and a chime, a voice and the music
// sit where they belong in the mix however their recipes came out. A clip that would need
// more than its peak allows is limited (one-shots) or stops at its ceiling (loops, which a
// limiter's delay would shift across their seam).
void Master(synth::Audio& audio, double targetLufs, double peakDb, bool loop) {
  double measured = eng::IntegratedLoudness(audio.samples, audio.channels, audio.rate);
  if (measured < -100) return;
  // A mono clip sounds on both speakers, which adds 3 dB to what one channel measures.
  if (audio.channels == 1) measured += 10.0 * std::log10(2.0);
  double gainDb = std::clamp(targetLufs - measured, -30.0, 12.0);
  if (loop) gainDb = std::min(gainDb, peakDb - eng::PeakDb(audio.samples));
  const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  for (float& s : audio.samples) s *= gain;
  if (eng::PeakDb(audio.samples) <= peakDb) return;
  eng::Limiter limiter(audio.rate, audio.channels, peakDb);
  const std::size_t pad = limiter.Latency() * static_cast<std::size_t>(audio.channels);
  audio.samples.insert(audio.samples.end(), pad, 0.0f);
  limiter.Process(audio.samples.data(), audio.Frames());
  audio.samples.erase(audio.samples.begin(), audio.samples.begin() + static_cast<std::ptrdiff_t>(pad));
}

// An unreadable file is reported and skipped, so the others still get their line; the exit status
// is 1 if any failed.
int Info(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& f : files) {
    std::string error;
    auto audio = synth::ReadWav(f, &error);
    if (!audio) {
      std::cerr << error << "\n";
      status = 1;
      continue;
    }
    const synth::Levels lv = synth::Measure(*audio);
    const synth::Spectrum sp = synth::Analyse(*audio, 0.0, audio->Seconds());
    std::printf(
        "%s: %d Hz, %d ch, %.3f s, peak %.2f dBFS, rms %.2f dBFS, peak %.0f Hz, centroid %.0f Hz, "
        "loop step %.4f (p99 step %.4f)\n",
        f.c_str(), audio->rate, audio->channels, audio->Seconds(), lv.peakDb, lv.rmsDb, sp.peakHz, sp.centroidHz,
        synth::LoopStep(*audio), synth::StepQuantile(*audio, 0.99));
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  synth::ParseOptions options;
  std::string depfile, solo;
  std::optional<double> loudness;
  std::vector<std::string> files;
  bool check = false, info = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (a == "-I" && i + 1 < args.size()) {
      options.includeDirs.emplace_back(args[++i]);
    } else if (a == "--depfile" && i + 1 < args.size()) {
      depfile = args[++i];
    } else if (a == "--solo" && i + 1 < args.size()) {
      solo = args[++i];
    } else if (a == "--loudness" && i + 1 < args.size()) {
      loudness = std::stod(args[++i]);
    } else if (a == "--check") {
      check = true;
    } else if (a == "--info") {
      info = true;
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "goldleaf-synth: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (info) return Info(files);
  if (files.empty() || (!check && files.size() != 2)) {
    std::cerr << kUsage;
    return 2;
  }

  try {
    if (check) {
      for (const std::string& f : files) synth::ParseRecipeFile(f, options);
      return 0;
    }
    const synth::Recipe recipe = synth::ParseRecipeFile(files[0], options);
    synth::Audio audio = synth::Render(recipe);
    if (!solo.empty()) audio = Solo(recipe, solo);
    else if (loudness && recipe.normalize) Master(audio, *loudness, recipe.peakDb, recipe.loop);
    if (auto error = synth::WriteWav(files[1], audio)) {
      std::cerr << "goldleaf-synth: " << *error << "\n";
      return 1;
    }
    if (!depfile.empty() && !WriteDepfile(depfile, files[1], recipe)) {
      std::cerr << "goldleaf-synth: cannot write " << depfile << "\n";
      return 1;
    }
  } catch (const synth::RecipeError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
