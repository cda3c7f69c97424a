// What a sound recipe describes once it is parsed: the clip's format, its instruments and
// a flat timeline of notes in seconds. The renderer needs nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A fault in a recipe; what() reads "file:line: message" so editors can jump to it.
class RecipeError : public std::runtime_error {
 public:
  RecipeError(const std::string& file, int line, const std::string& message);
  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Times in seconds, levels on 0..1. Attack is linear; decay and release are exponential-ish
// curves that reach their target exactly at the end of their time.
struct Envelope {
  double attack = 0.002;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.05;
};

// One oscillator of an instrument; an instrument sounds all its layers at once.
struct Layer {
  Wave wave = Wave::Sine;
  double ratio = 1.0;    // multiple of the note frequency
  double fixedHz = 0.0;  // when > 0 the layer ignores the note, but still follows bends
  double detuneCents = 0.0;
  double level = 1.0;
  double width = 0.5;           // duty cycle of a square
  bool pitchedNoise = false;    // noise held at the layer frequency: a gritty, tuned hiss
  std::optional<Envelope> env;  // own envelope; otherwise the instrument's
  double fmRatio = 0.0;         // sine modulator at this multiple of the layer frequency
  double fmIndex = 0.0;         // modulation depth in radians
  double fmDecay = 0.0;         // seconds for the index to fall to 1/e; 0 keeps it constant
};

// A point of a curve over a note's lifetime: a value at `time` seconds after the note starts.
struct CurvePoint {
  double value = 0.0;
  double time = 0.0;
};

// Vowels the formant stage knows: a e i o u, plus n (a closed, nasal hum).
struct VowelPoint {
  char vowel = 'a';
  double time = 0.0;
};

enum class StageKind { Lowpass, Highpass, Bandpass, Formant, Drive, Tremolo };

// One step of an instrument's processing chain, applied in the order written.
struct Stage {
  StageKind kind = StageKind::Lowpass;
  double freq = 1000.0;  // cutoff or centre, Hz
  double toFreq = 0.0;   // when > 0 the frequency glides there (exponentially) over `time`
  double time = 0.0;
  double q = 1.0;
  char vowel = 'a';
  double shift = 1.0;   // formant frequencies scaled: > 1 sounds smaller, younger
  double mix = 1.0;     // formant: share of filtered signal
  double amount = 1.0;  // drive
  double rate = 0.0;    // tremolo, Hz
  double depth = 0.0;   // tremolo, 0..1
};

// A feedback delay on everything the instrument plays.
struct Echo {
  double seconds = 0.0;
  double beats = 0.0;  // added to seconds once the tempo is known
  double feedback = 0.0;
  double mix = 0.0;
};

struct Instrument {
  std::string name;
  int line = 0;
  std::vector<Layer> layers;
  Envelope env;
  std::vector<CurvePoint> bend;  // semitones over time, from `sweep` or `bend`
  double vibratoRate = 0.0;      // Hz
  double vibratoDepth = 0.0;     // semitones
  double vibratoDelay = 0.0;     // seconds over which the vibrato fades in
  std::vector<Stage> stages;
  double pan = 0.0;             // -1 left .. 1 right
  double gain = 1.0;            // linear
  double noteHz = 261.6255653;  // pitch of a drum hit `x`, and of `play` without a note
  double length = 0.1;          // gate of `play` without `len`
  bool oneshot = false;         // ignores the note's length: attack, decay, then release
  std::optional<Echo> echo;
};

struct Note {
  int instrument = 0;
  int line = 0;         // where the note was written, for messages
  double start = 0.0;   // seconds from the clip start
  double length = 0.0;  // gate in seconds; the release follows
  double hz = 0.0;
  double velocity = 1.0;
  std::optional<std::vector<CurvePoint>> bend;    // replaces the instrument's
  std::optional<std::vector<VowelPoint>> vowels;  // replaces every formant stage's vowel
  std::optional<double> pan;
};

struct Recipe {
  std::string file;
  int rate = 44100;
  int channels = 1;
  std::uint64_t seed = 1;
  double tempo = 120.0;          // beats per minute, a beat being a quarter note
  int meter = 4;                 // beats per bar
  std::optional<double> length;  // seconds; a song sets it to its exact length
  bool loop = false;             // tails past the end wrap to the start
  bool normalize = true;
  double peakDb = -1.0;  // peak after normalising; also the ceiling without it
  double maxTail = 6.0;  // seconds rendered past the last note for releases and echoes
  std::vector<Instrument> instruments;
  std::vector<Note> notes;
  std::vector<std::string> sources;  // every file read, the recipe first
};

}  // namespace synth
