// Numbers that stand in for listening: levels, steps between samples, and spectra.
#pragma once

#include <vector>

#include "tools/synth/Renderer.h"

namespace synth {

struct Levels {
  double peakDb = -200.0;  // dBFS of the largest sample
  double rmsDb = -200.0;   // dBFS over the whole clip and every channel
};
Levels Measure(const Audio& audio);

// Largest change from one frame to the next within a channel, as the `quantile` (0..1) of
// all such changes; 1 gives the largest.
double StepQuantile(const Audio& audio, double quantile);
// The change a loop makes from its last frame back to its first, the largest over channels.
double LoopStep(const Audio& audio);

struct Spectrum {
  double peakHz = 0.0;      // strongest frequency above 40 Hz
  double centroidHz = 0.0;  // centre of the power spectrum: higher sounds brighter
};
// Spectrum of the channels' mix between `from` and `to` seconds (Hann window).
Spectrum Analyse(const Audio& audio, double from, double to);

// Strongest frequency of successive windows of `window` seconds; 0 where a window is quiet
// (40 dB below the clip's peak).
std::vector<double> PeakTrack(const Audio& audio, double window);

}  // namespace synth
