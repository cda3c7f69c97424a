/*
 * Turns a Recipe into finished interleaved float samples. Render first measures how long the notes
 * and echoes ring, then has RenderVoice produce each note in mono and pans it into the master
 * buffer or into its instrument's echo bus. Once all notes are mixed, the buses pass through
 * ApplyEcho and join the master, which is either wrapped into a loop or cut and faded, then
 * checked and scaled against the peak level. Noise is seeded from the recipe's seed and the note's
 * index, so reordering notes changes their noise.
 */
#include "tools/synth/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "tools/synth/Dsp.h"

namespace synth {
namespace {
using namespace dsp;

// Coefficients of moving filters are refreshed this often; finer steps are inaudible.
constexpr int kControlStep = 16;

double CurveAt(const std::vector<CurvePoint>& c, double t) {
  if (c.empty()) return 0.0;
  if (t <= c.front().time) return c.front().value;
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (t < c[i].time) {
      const double span = c[i].time - c[i - 1].time;
      const double x = span > 0 ? (t - c[i - 1].time) / span : 1.0;
      return c[i - 1].value + (c[i].value - c[i - 1].value) * x;
    }
  }
  return c.back().value;
}

// Follows the same rules as CurveAt but blends formant sets. The list must hold at least one
// point, because front() is read unchecked.
Formants VowelAt(const std::vector<VowelPoint>& v, double t) {
  if (t <= v.front().time) return VowelFormants(v.front().vowel);
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (t < v[i].time) {
      const double span = v[i].time - v[i - 1].time;
      const double x = span > 0 ? (t - v[i - 1].time) / span : 1.0;
      return BlendFormants(VowelFormants(v[i - 1].vowel), VowelFormants(v[i].vowel), x);
    }
  }
  return VowelFormants(v.back().vowel);
}

// How long an envelope holds before releasing: the note's length, or for a one-shot
// instrument its own attack and decay.
double GateOf(const Instrument& inst, const Envelope& e, double noteLength) {
  return inst.oneshot ? MinAttack(e) + e.decay : noteLength;
}

// Seconds from a note's start to the end of its last release.
double VoiceSeconds(const Instrument& inst, double noteLength) {
  double end = 0.0;
  // The shared envelope counts only if some layer lacks its own; otherwise a long unused release
  // would lengthen the voice with silence.
  bool usesShared = false;
  for (const Layer& layer : inst.layers) {
    if (layer.env)
      end = std::max(end, GateOf(inst, *layer.env, noteLength) + MinRelease(*layer.env));
    else
      usesShared = true;
  }
  if (usesShared) end = std::max(end, GateOf(inst, inst.env, noteLength) + MinRelease(inst.env));
  return end;
}

double EchoTail(const Echo& e) {
  // Counts the repeats until feedback has shrunk the echo to a thousandth. Feedback 0.5 needs 10,
  // so a 0.25 s echo rings for 0.25 * 11 = 2.75 s. Feedback must stay below 1 for the logarithm
  // ratio to be meaningful.
  const double repeats = e.feedback > 0.0 ? std::ceil(std::log(1e-3) / std::log(e.feedback)) : 1.0;
  return e.seconds * (repeats + 1.0);
}

// Filter memory for one stage of one note. RenderVoice builds a fresh set per note, so nothing
// carries over from one note to the next.
struct StageState {
  double z = 0.0;
  double coef = 0.0;
  Svf svf;
  Svf formant[3];
  double formantGain[3] = {0, 0, 0};
};

// Glides by equal ratios rather than equal steps in Hz: from 400 to 1600, the halfway point is
// 800. A toFreq of zero or less means no glide, and a time of zero jumps straight to toFreq.
double GlideHz(const Stage& s, double t) {
  if (s.toFreq <= 0.0) return s.freq;
  const double x = s.time > 0.0 ? std::min(t / s.time, 1.0) : 1.0;
  return s.freq * std::pow(s.toFreq / s.freq, x);
}

// One note of one instrument, mono, from its start to the end of its release.
void RenderVoice(const Instrument& inst, const Note& note, int rate, std::uint64_t seed, std::vector<double>& out) {
  const std::size_t frames = static_cast<std::size_t>(std::ceil(VoiceSeconds(inst, note.length) * rate)) + 1;
  out.assign(frames, 0.0);

  // A note's own bend replaces the instrument's; the two are not added.
  const std::vector<CurvePoint>& bend = note.bend ? *note.bend : inst.bend;
  const std::size_t layerCount = inst.layers.size();
  std::vector<double> phase(layerCount, 0.0), modPhase(layerCount, 0.0), held(layerCount, 0.0);
  std::vector<double> baseHz(layerCount), gate(layerCount);
  Noise noise(seed);
  for (std::size_t l = 0; l < layerCount; ++l) {
    const Layer& layer = inst.layers[l];
    gate[l] = GateOf(inst, layer.env ? *layer.env : inst.env, note.length);
    // A fixed frequency ignores the note's pitch and the layer's ratio, but detune, bend and
    // vibrato still move it.
    baseHz[l] = (layer.fixedHz > 0 ? layer.fixedHz : note.hz * layer.ratio) * std::exp2(layer.detuneCents / 1200.0);
    // Layers start at different points of their cycle so stacked partials do not all peak at once.
    phase[l] = layer.wave == Wave::Sine ? 0.0 : 0.5 * l / std::max<std::size_t>(layerCount, 1);
    held[l] = noise.Next();
  }
  std::vector<StageState> states(inst.stages.size());
  const double dtSec = 1.0 / rate;
  const double amp = inst.gain * note.velocity;

  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * dtSec;
    double semis = CurveAt(bend, t);
    if (inst.vibratoDepth > 0.0) {
      // The delay is a fade-in, not a wait: vibrato grows from nothing at the note's start to full
      // depth at vibratoDelay.
      const double fade = inst.vibratoDelay > 0.0 ? std::min(t / inst.vibratoDelay, 1.0) : 1.0;
      semis += inst.vibratoDepth * fade * Sine(inst.vibratoRate * t);
    }
    const double pitch = std::exp2(semis / 12.0);

    double sum = 0.0;
    for (std::size_t l = 0; l < layerCount; ++l) {
      const Layer& layer = inst.layers[l];
      const double env = EnvelopeLevel(layer.env ? *layer.env : inst.env, t, gate[l]);
      const double hz = baseHz[l] * pitch;
      const double step = hz * dtSec;
      // Only the waveform shapes get the capped step; the phase below advances by the real one, so
      // pitch is unaffected.
      const double dt = std::min(step, 0.49);
      double p = phase[l];
      if (layer.fmIndex > 0.0) {
        modPhase[l] += step * layer.fmRatio;
        modPhase[l] -= std::floor(modPhase[l]);
        const double index = layer.fmIndex * (layer.fmDecay > 0.0 ? std::exp(-t / layer.fmDecay) : 1.0);
        // Dividing by kTwoPi turns the index from radians into cycles. The offset goes into the
        // local p, so modulation never accumulates in the layer's own phase.
        p += index * Sine(modPhase[l]) / kTwoPi;
        p -= std::floor(p);
      }
      double v = 0.0;
      switch (layer.wave) {
        case Wave::Sine:
          v = Sine(p);
          break;
        case Wave::Square:
          v = Square(p, dt, layer.width);
          break;
        case Wave::Saw:
          v = Saw(p, dt);
          break;
        case Wave::Triangle:
          v = Triangle(p);
          break;
        case Wave::Noise:
          // Pitched noise holds one random value for a whole cycle: at 100 Hz and a rate of 48000,
          // it changes every 480 frames.
          v = layer.pitchedNoise ? held[l] : noise.Next();
          break;
      }
      phase[l] += step;
      if (phase[l] >= 1.0) {
        // Uses floor rather than subtracting 1 because a very high pitch can advance more than one
        // cycle per frame.
        phase[l] -= std::floor(phase[l]);
        if (layer.pitchedNoise) held[l] = noise.Next();
      }
      sum += layer.level * env * v;
    }

    double x = sum;
    // True on frame 0, so every filter has its coefficients before it handles a sample.
    const bool control = i % kControlStep == 0;
    for (std::size_t s = 0; s < inst.stages.size(); ++s) {
      const Stage& st = inst.stages[s];
      StageState& ss = states[s];
      switch (st.kind) {
        case StageKind::Lowpass:
        case StageKind::Highpass: {
          if (control) ss.coef = OnePoleCoefficient(GlideHz(st, t), rate);
          ss.z += ss.coef * (x - ss.z);
          // The highpass is the input minus the same smoothed state that the lowpass outputs.
          x = st.kind == StageKind::Lowpass ? ss.z : x - ss.z;
          break;
        }
        case StageKind::Bandpass:
          if (control) ss.svf.Set(GlideHz(st, t), st.q, rate);
          x = ss.svf.Band(x);
          break;
        case StageKind::Formant: {
          if (control) {
            Formants f = note.vowels ? VowelAt(*note.vowels, t) : VowelFormants(st.vowel);
            for (int k = 0; k < 3; ++k) {
              const double hz = f.hz[k] * st.shift;
              // Q is frequency over bandwidth, so shift moves a formant's centre while its width
              // in Hz stays the same.
              ss.formant[k].Set(hz, hz / kFormantBandwidth[k], rate);
              ss.formantGain[k] = f.gain[k];
            }
          }
          double y = 0.0;
          for (int k = 0; k < 3; ++k) y += ss.formantGain[k] * ss.formant[k].Band(x);
          x = st.mix * y + (1.0 - st.mix) * x;
          break;
        }
        case StageKind::Drive:
          // Dividing by tanh(amount) keeps an input of 1 at 1. With amount 2, an input of 0.5
          // becomes about 0.79. The amount must not be zero.
          x = std::tanh(st.amount * x) / std::tanh(st.amount);
          break;
        case StageKind::Tremolo:
          // The quarter-cycle offset starts the note at full gain; depth 0.4 then swings between 1
          // and 0.6.
          x *= 1.0 - st.depth * (0.5 - 0.5 * Sine(st.rate * t + 0.25));
          break;
      }
    }
    // Gain and velocity apply after the stages, so a quieter note is driven just as hard.
    out[i] = x * amp;
  }
}

std::string Seconds(double s) {
  std::ostringstream o;
  o << s << " s";
  return o.str();
}

void ApplyEcho(const Echo& e, int rate, int channels, std::vector<float>& bus) {
  // Rounded to whole frames before multiplying by channels, so left feeds left. The minimum of one
  // frame keeps the loop from reading a wet sample it has not yet written.
  const std::size_t delay = static_cast<std::size_t>(std::max(1.0, std::round(e.seconds * rate))) * channels;
  std::vector<float> wet(bus.size(), 0.0f);
  for (std::size_t n = delay; n < bus.size(); ++n)
    wet[n] = bus[n - delay] + static_cast<float>(e.feedback) * wet[n - delay];
  // The dry signal is added only now, because the loop above must read the bus without echoes in
  // it.
  for (std::size_t n = 0; n < bus.size(); ++n) bus[n] += static_cast<float>(e.mix) * wet[n];
}

}  // namespace

Audio Render(const Recipe& r) {
  const int rate = r.rate;
  const int ch = r.channels;

  double contentEnd = 0.0, echoTail = 0.0;
  for (const Note& n : r.notes) {
    const Instrument& inst = r.instruments[n.instrument];
    contentEnd = std::max(contentEnd, n.start + VoiceSeconds(inst, n.length));
    if (inst.echo) echoTail = std::max(echoTail, EchoTail(*inst.echo));
    if (r.length && n.start >= *r.length)
      throw RecipeError(r.file, n.line,
                        "a note at " + Seconds(n.start) + " starts after the clip's length " + Seconds(*r.length));
  }
  double renderEnd = contentEnd + std::min(echoTail, r.maxTail);
  if (r.length) renderEnd = std::max(renderEnd, *r.length);
  const std::size_t frames = static_cast<std::size_t>(std::ceil(renderEnd * rate)) + 1;

  // Instruments with an echo get their own bus so the echo hears only them.
  std::vector<float> master(frames * ch, 0.0f);
  std::vector<std::optional<std::vector<float>>> buses(r.instruments.size());
  for (std::size_t i = 0; i < r.instruments.size(); ++i)
    if (r.instruments[i].echo) buses[i].emplace(frames * ch, 0.0f);

  std::vector<double> voice;
  for (std::size_t v = 0; v < r.notes.size(); ++v) {
    const Note& n = r.notes[v];
    const Instrument& inst = r.instruments[n.instrument];
    RenderVoice(inst, n, rate, Mix64(r.seed * 0x100000001B3ull + v), voice);
    std::vector<float>& bus = buses[n.instrument] ? *buses[n.instrument] : master;
    const std::size_t start = static_cast<std::size_t>(std::llround(n.start * rate));
    const double pan = n.pan.value_or(inst.pan);
    // Equal-power panning: -1 is all left, 0 gives both sides about 0.707, and 1 is all right.
    // Mono ignores pan. The gains cover at most two channels.
    const double theta = (pan + 1.0) * std::numbers::pi / 4.0;
    const double gains[2] = {ch == 1 ? 1.0 : std::cos(theta), std::sin(theta)};
    // The inner min keeps the unsigned subtraction from wrapping if a start lies past the buffer.
    const std::size_t count = std::min(voice.size(), frames - std::min(frames, start));
    for (std::size_t i = 0; i < count; ++i)
      for (int c = 0; c < ch; ++c) bus[(start + i) * ch + c] += static_cast<float>(voice[i] * gains[c]);
  }
  for (std::size_t i = 0; i < buses.size(); ++i) {
    if (!buses[i]) continue;
    ApplyEcho(*r.instruments[i].echo, rate, ch, *buses[i]);
    for (std::size_t n = 0; n < master.size(); ++n) master[n] += (*buses[i])[n];
  }

  Audio out;
  out.rate = rate;
  out.channels = ch;
  if (r.loop) {
    // Whatever rings past the end sounds again from the start, so the loop has no seam.
    const std::size_t length = static_cast<std::size_t>(std::llround(*r.length * rate));
    out.samples.assign(length * ch, 0.0f);
    // Looping requires a length that rounds to at least one frame. Wrapping by whole frames keeps
    // channels aligned: with a 48000-frame loop, frame 50000 adds onto frame 2000.
    for (std::size_t n = 0; n < master.size(); ++n) out.samples[n % (length * ch)] += master[n];
  } else {
    std::size_t length = frames;
    if (r.length) {
      // Never exceeds frames, since renderEnd was raised to at least this length, so the copy
      // below stays inside master.
      length = static_cast<std::size_t>(std::llround(*r.length * rate));
    } else {
      float peak = 0.0f;
      for (float s : master) peak = std::max(peak, std::abs(s));
      const float floor = peak * 1e-4f;
      std::size_t last = 0;
      for (std::size_t n = 0; n < master.size(); ++n)
        if (std::abs(master[n]) > floor) last = n / ch;
      // Keeps 5 ms past the last sample above a ten-thousandth of the peak, which gives the
      // equally long fade quiet material to work on.
      length = std::min(frames, last + 1 + static_cast<std::size_t>(0.005 * rate));
    }
    out.samples.assign(master.begin(), master.begin() + static_cast<std::ptrdiff_t>(length * ch));
    // A fade so a one-shot never ends on a click: short after a tail that has died away,
    // longer where the recipe's length cuts a sound that still rings.
    const double fadeSeconds = r.length ? std::min(0.05, *r.length / 8.0) : 0.005;
    // Capped at a quarter of the clip so that very short sounds keep their body. The loop runs
    // backwards from the last frame, which gets gain 0.
    const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(fadeSeconds * rate), length / 4);
    for (std::size_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      for (int c = 0; c < ch; ++c) out.samples[(length - 1 - i) * ch + c] *= g;
    }
  }

  float peak = 0.0f;
  for (float s : out.samples) peak = std::max(peak, std::abs(s));
  // Also guarantees a positive peak for the logarithm and division below.
  if (!(peak > 1e-6f)) throw RecipeError(r.file, 1, "the recipe renders silence");
  const double ceiling = std::pow(10.0, r.peakDb / 20.0);
  if (!r.normalize && peak > ceiling) {
    std::ostringstream m;
    m << "the clip peaks at " << 20.0 * std::log10(peak) << " dBFS, above its level " << r.peakDb
      << " dBFS; lower a gain";
    throw RecipeError(r.file, 1, m.str());
  }
  // Normalizing scales up as well as down, to land exactly on the ceiling: a peakDb of -6 gives
  // about 0.501. Otherwise the samples keep their level.
  const float scale = r.normalize ? static_cast<float>(ceiling / peak) : 1.0f;
  for (float& s : out.samples) s *= scale;
  return out;
}

}  // namespace synth
