// The recipe language: what a recipe turns into, and faults reported where they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/synth/Pitch.h"
#include "tools/synth/RecipeParser.h"

namespace {
namespace fs = std::filesystem;
using synth::ParseRecipeText;
using synth::Recipe;
using synth::RecipeError;

const char* kTone =
    "instrument tone\n"
    "  osc sine\n"
    "end\n";

// The file name given here is the one RecipeErrors looks for in File() and at the start of what().
Recipe Parse(const std::string& text) { return ParseRecipeText(text, "case.synth"); }

// The process id in the name keeps parallel test runs apart, and anything left by an earlier run
// with the same id is cleared first. The caller removes the directory when done.
fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("goldleaf-synth-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Turns a frequency back into a MIDI number, so pitches can be compared in semitones: 440 Hz gives
// 69, and 880 Hz gives 69 + 12 * log2(2) = 81.
double Midi(double hz) { return 69.0 + 12.0 * std::log2(hz / 440.0); }

struct ErrorCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold no spaces
  // or punctuation.
  const char* name;
  std::string text;
  int line;
  const char* message;  // a part of the message
};

class RecipeErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RecipeErrors, NameFileAndLine) {
  const ErrorCase& c = GetParam();
  try {
    Parse(c.text);
    FAIL() << "no error for:\n" << c.text;
  } catch (const RecipeError& e) {
    EXPECT_EQ(e.File(), "case.synth");
    EXPECT_EQ(e.Line(), c.line) << e.what();
    EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
    // rfind with position 0 can match at the very start alone, so this checks a prefix such as
    // "case.synth:4: ".
    EXPECT_EQ(std::string(e.what()).rfind("case.synth:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecipeErrors,
    testing::Values(
        ErrorCase{"UnknownStatement", "rate 44100\nreverb 3\n", 2, "unknown statement 'reverb'"},
        ErrorCase{"UnknownWave", "instrument a\n  osc sinus\nend\n", 2, "unknown wave 'sinus'"},
        ErrorCase{"NotANumber", "instrument a\n  osc sine level=loud\nend\n", 2, "level must be a number"},
        ErrorCase{"UnknownOption", "instrument a\n  osc sine colour=3\nend\n", 2, "unknown option 'colour'"},
        ErrorCase{"OutOfRange", "instrument a\n  osc sine\n  pan 3\nend\n", 3, "outside -1..1"},
        ErrorCase{"BlockWithoutEnd", "rate 22050\n\ninstrument a\n  osc sine\n", 3, "'a' has no 'end'"},
        ErrorCase{"InstrumentWithoutOsc", "instrument a\n  env 0.01 0.1 0.5 0.1\nend\n", 3, "has no osc"},
        ErrorCase{"EndWithoutBlock", std::string(kTone) + "end\n", 4, "'end' without a block"},
        ErrorCase{"UnknownInstrument", std::string(kTone) + "play piano\n", 4, "unknown instrument 'piano'"},
        ErrorCase{"UnknownNote", std::string(kTone) + "play tone note=H4\n", 4, "'H4' is not a note"},
        ErrorCase{"HoldWithoutNote", std::string(kTone) + "seq tone : . - C4\n", 4, "'-' holds a note"},
        ErrorCase{"BadStepToken", std::string(kTone) + "seq tone : C4 ? C4\n", 4, "'?' is not a note"},
        ErrorCase{"OverfullBar", std::string(kTone) + "seq tone step=1/4 : C4 C4 C4 C4 C4 | C4\n", 4,
                  "bar 1 holds 5 steps; a bar holds 4"},
        ErrorCase{"UnknownChord", std::string(kTone) + "seq tone : C4:maj13\n", 4, "unknown chord 'maj13'"},
        ErrorCase{"SeqWithoutColon", std::string(kTone) + "seq tone C4 E4\n", 4, "after ' : '"},
        ErrorCase{"SeqNotDividingPattern",
                  std::string(kTone) + "pattern p bars=1\n  seq tone step=1/4 : C4 C4 C4\nend\nsong p\n", 5,
                  "does not divide pattern 'p'"},
        ErrorCase{"SeqPastPattern", std::string(kTone) + "pattern p bars=1\n  seq tone step=1/2 : C4 C4 C4\nend\n", 5,
                  "runs past pattern 'p'"},
        ErrorCase{"UnknownPattern", std::string(kTone) + "song verse\n", 4, "unknown pattern 'verse'"},
        ErrorCase{"TempoAfterSeq", std::string(kTone) + "seq tone : C4\ntempo 90\n", 5, "'tempo' must come before"},
        ErrorCase{"LoopWithoutLength", std::string(kTone) + "loop\nplay tone\n", 4, "a loop needs a length"},
        ErrorCase{"SongAndLength", std::string(kTone) + "length 3\npattern p\n  seq tone : C4\nend\nsong p\n", 4,
                  "a song sets the length"},
        ErrorCase{"RedefinedInstrument", std::string(kTone) + "instrument tone\n", 4, "already defined"},
        ErrorCase{"UnclosedQuote", "include \"drums.inc\n", 1, "unclosed quote"},
        ErrorCase{"MissingInclude", "include \"nowhere.inc\"\n", 1, "'nowhere.inc' not found"},
        ErrorCase{"NothingPlayed", kTone, 1, "plays no note"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// A fault in an included file is reported in that file, at its own line.
TEST(RecipeIncludes, FaultsNameTheIncludedFileAndItsLine) {
  const fs::path dir = TempDir("include");
  fs::create_directories(dir / "lib");
  std::ofstream(dir / "lib" / "kit.inc") << "# kit\ninstrument drum\n  osc noise\n  lowpass fast\nend\n";
  std::ofstream(dir / "song.synth") << "include \"kit.inc\"\nplay drum\n";
  try {
    // kit.inc is not beside song.synth, so it is found through the search directory in the second
    // argument.
    synth::ParseRecipeFile(dir / "song.synth", {{dir / "lib"}});
    FAIL() << "no error";
  } catch (const RecipeError& e) {
    EXPECT_EQ(fs::path(e.File()).filename(), "kit.inc") << e.what();
    EXPECT_EQ(e.Line(), 4) << e.what();
  }

  // Opening the file again replaces its text, and kit.inc now includes itself.
  std::ofstream(dir / "lib" / "kit.inc") << "include \"kit.inc\"\n";
  EXPECT_THROW(synth::ParseRecipeFile(dir / "song.synth", {{dir / "lib"}}), RecipeError);  // a cycle
  fs::remove_all(dir);
}

TEST(RecipeIncludes, EveryFileReadIsASource) {
  const fs::path dir = TempDir("sources");
  std::ofstream(dir / "tone.inc") << kTone;
  std::ofstream(dir / "clip.synth") << "include \"tone.inc\"\nplay tone\n";
  // No search directory is given: tone.inc is found beside the file that includes it.
  const Recipe r = synth::ParseRecipeFile(dir / "clip.synth");
  ASSERT_EQ(r.sources.size(), 2u);
  // The order matters too: the recipe itself comes first, then what it includes.
  EXPECT_EQ(fs::path(r.sources[0]).filename(), "clip.synth");
  EXPECT_EQ(fs::path(r.sources[1]).filename(), "tone.inc");
  fs::remove_all(dir);
}

TEST(NoteNames, ScientificPitchAndFrequencies) {
  EXPECT_NEAR(*synth::ParseNoteHz("A4"), 440.0, 1e-9);
  EXPECT_NEAR(*synth::ParseNoteHz("C4"), 261.6256, 1e-3);
  // Octaves start at C and C-1 is 0, so F#3 is (3 + 1) * 12 + 6 = 54, and Bb2 is (2 + 1) * 12 + 10
  // = 46.
  EXPECT_EQ(*synth::ParseNoteMidi("F#3"), 54);
  EXPECT_EQ(*synth::ParseNoteMidi("Bb2"), 46);
  EXPECT_EQ(*synth::ParseNoteMidi("C-1"), 0);
  EXPECT_NEAR(*synth::ParseNoteHz("330hz"), 330.0, 1e-9);
  // Among these, C and A# lack an octave, C10 would be 132, past MIDI's top of 127, and 440 lacks
  // its unit.
  for (const char* bad : {"H4", "C", "C10", "A#", "440", "0hz", "x"}) EXPECT_FALSE(synth::ParseNoteHz(bad)) << bad;
}

TEST(RecipeSeq, StepsHoldsRestsAndChordsBecomeTimedNotes) {
  const Recipe r = Parse(std::string(kTone) +
                         "tempo 120\n"
                         "seq tone step=1/8 : C4 - . E4 A3:m  # comment after the steps\n");
  // One held C4, one E4 and three notes for the chord; the hold and the rest add none of their
  // own.
  ASSERT_EQ(r.notes.size(), 5u);
  EXPECT_NEAR(Midi(r.notes[0].hz), 60, 1e-9);
  EXPECT_DOUBLE_EQ(r.notes[0].start, 0.0);
  EXPECT_DOUBLE_EQ(r.notes[0].length, 0.5);  // held for two eighths at 120 bpm
  EXPECT_NEAR(Midi(r.notes[1].hz), 64, 1e-9);
  // An eighth lasts 0.25 s at 120 bpm. C4 takes steps 0 and 1, the rest step 2, so E4 starts at 3
  // * 0.25.
  EXPECT_DOUBLE_EQ(r.notes[1].start, 0.75);
  EXPECT_DOUBLE_EQ(r.notes[1].length, 0.25);
  for (int i = 2; i < 5; ++i) EXPECT_DOUBLE_EQ(r.notes[i].start, 1.0);
  // A minor upwards from its root: 57, then 3 and 7 semitones above it.
  EXPECT_NEAR(Midi(r.notes[2].hz), 57, 1e-9);
  EXPECT_NEAR(Midi(r.notes[3].hz), 60, 1e-9);
  EXPECT_NEAR(Midi(r.notes[4].hz), 64, 1e-9);
}

TEST(RecipeSeq, ArpeggiosSwingGateAndVelocity) {
  // A quarter step holds four sixteenths, so the three chord tones run out and the fourth note
  // starts again at the root. With no tempo given, the 0.125 s spacing below rests on a default of
  // 120 bpm.
  const Recipe arp = Parse(std::string(kTone) + "seq tone step=1/4 arp=up arprate=1/16 : C4:maj\n");
  ASSERT_EQ(arp.notes.size(), 4u);
  const double expected[4] = {60, 64, 67, 60};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Midi(arp.notes[i].hz), expected[i], 1e-9);
    EXPECT_DOUBLE_EQ(arp.notes[i].start, i * 0.125);
  }

  const Recipe swung = Parse(std::string(kTone) + "seq tone step=1/8 swing=0.75 gate=0.5 : C4 D4@0.5 o\n");
  ASSERT_EQ(swung.notes.size(), 3u);
  // Swing places the second eighth at 0.75 of the pair: 0.75 * 0.5 s = 0.375 s, where an even beat
  // would give 0.25 s.
  EXPECT_DOUBLE_EQ(swung.notes[1].start, 0.25 + 0.125);  // the off-beat lands late
  // The gate halves the sounding time of a 0.25 s step without moving the next one.
  EXPECT_DOUBLE_EQ(swung.notes[0].length, 0.125);
  EXPECT_DOUBLE_EQ(swung.notes[1].velocity, 0.5);
  EXPECT_DOUBLE_EQ(swung.notes[2].velocity, 0.5);  // a ghost hit
}

TEST(RecipeSong, PatternsRepeatTransposeAndSetTheLoopLength) {
  const Recipe r = Parse(std::string(kTone) +
                         "instrument drum\n  osc noise\n  note 200hz\nend\n"
                         "tempo 120\n"
                         "pattern p bars=2\n"
                         "  seq tone step=1/1 : A4 | .\n"
                         "  seq drum step=1/1 : x\n"  // one bar, so it plays in both
                         "end\n"
                         "song p p+12\n");
  ASSERT_TRUE(r.length);
  // Two bars of four beats at 120 bpm last 4 s, and the song plays the pattern twice.
  EXPECT_DOUBLE_EQ(*r.length, 8.0);
  // The recipe has no loop statement; the song alone turns looping on.
  EXPECT_TRUE(r.loop);
  // The tone sounds once per pass, giving 2 notes. The drum sounds once in each of two bars over
  // two passes, giving 4.
  ASSERT_EQ(r.notes.size(), 6u);
  std::vector<double> drumStarts, toneHz;
  for (const auto& n : r.notes) {
    if (r.instruments[n.instrument].name == "drum") {
      drumStarts.push_back(n.start);
      EXPECT_NEAR(n.hz, 200.0, 1e-9);  // hits keep their pitch through a transposition
    } else {
      toneHz.push_back(n.hz);
    }
  }
  EXPECT_EQ(drumStarts, (std::vector<double>{0, 2, 4, 6}));
  ASSERT_EQ(toneHz.size(), 2u);
  EXPECT_NEAR(toneHz[0], 440.0, 1e-9);
  // The second pass is p+12, and twelve semitones double the frequency.
  EXPECT_NEAR(toneHz[1], 880.0, 1e-9);
}

TEST(RecipeInstrument, FromCopiesAndExtends) {
  const Recipe r = Parse(std::string(kTone) +
                         "instrument bright from=tone\n  osc saw ratio=2 attack=0.1\n  gain -6\nend\n"
                         "play bright note=330hz len=250ms vel=0.5 bend=0@0,12@0.2 vowel=i@0,a@0.05\n");
  ASSERT_EQ(r.instruments.size(), 2u);
  const auto& bright = r.instruments[1];
  // The copied sine layer comes first and the new saw is added after it.
  ASSERT_EQ(bright.layers.size(), 2u);
  EXPECT_EQ(bright.layers[0].wave, synth::Wave::Sine);
  EXPECT_EQ(bright.layers[1].wave, synth::Wave::Saw);
  // The attack option on the osc line gives this layer an envelope of its own.
  ASSERT_TRUE(bright.layers[1].env);
  EXPECT_DOUBLE_EQ(bright.layers[1].env->attack, 0.1);
  // Gain is written in decibels and kept as a factor: 10^(-6/20) is about 0.5012.
  EXPECT_NEAR(bright.gain, 0.5012, 1e-4);
  EXPECT_EQ(r.instruments[0].layers.size(), 1u);  // the original is untouched
  const auto& n = r.notes.at(0);
  EXPECT_DOUBLE_EQ(n.length, 0.25);
  // Both are optional, so they are checked before the lines below read through them.
  ASSERT_TRUE(n.bend && n.vowels);
  EXPECT_EQ(n.bend->size(), 2u);
  EXPECT_EQ(n.vowels->at(1).vowel, 'a');
}

}  // namespace
