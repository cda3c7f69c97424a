// Note names, frequencies and chord shapes of the recipe language.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace synth {

// Scientific pitch: "A4" is 440 Hz, "C4" is MIDI 60; sharps "#", flats "b" ("F#3", "Bb2").
// Also a plain frequency: "330hz". Nothing when the text is neither.
std::optional<double> ParseNoteHz(std::string_view text);
std::optional<int> ParseNoteMidi(std::string_view text);
double MidiToHz(double midi);

// Semitone offsets of a chord type ("maj", "m7", "sus4" ...); nothing for an unknown type.
std::optional<std::vector<int>> ChordIntervals(std::string_view type);
// The chord types, for messages.
std::string_view ChordTypeList();

}  // namespace synth
