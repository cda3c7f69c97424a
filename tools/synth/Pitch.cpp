/*
 * Turns the text of notes, frequencies and chord types into numbers. ParseNoteHz tries an hz
 * suffix first and otherwise goes through ParseNoteMidi and MidiToHz, so note names share one
 * equal-tempered scale. ChordIntervals gives semitone offsets to add to a MIDI number before that
 * conversion. Text that can't be read comes back as an empty optional, which leaves the wording of
 * the error to the caller.
 */
#include "tools/synth/Pitch.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace synth {

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

std::optional<int> ParseNoteMidi(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Semitones above C, because the octave number changes at C and not at A.
  static constexpr int kClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int pc = kClass[letter - 'A'];
  std::size_t i = 1;
  if (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
    // This may take pc to -1 or 12, and the sum below still lands right: Cb4 is 5 * 12 - 1 = 59,
    // the same as B3.
    pc += text[i] == '#' ? 1 : -1;
    ++i;
  }
  int octave = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, octave);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  if (octave < -1 || octave > 9) return std::nullopt;
  return (octave + 1) * 12 + pc;
}

std::optional<double> ParseNoteHz(std::string_view text) {
  if (text.size() > 2) {
    std::string_view unit = text.substr(text.size() - 2);
    if (unit == "hz" || unit == "Hz") {
      double hz = 0;
      std::string_view num = text.substr(0, text.size() - 2);
      auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), hz);
      // !(hz > 0) also turns away NaN, which hz <= 0 would let through.
      if (ec != std::errc() || end != num.data() + num.size() || !(hz > 0) || hz > 20000) return std::nullopt;
      return hz;
    }
  }
  if (auto midi = ParseNoteMidi(text)) return MidiToHz(*midi);
  return std::nullopt;
}

namespace {
// A type added here belongs in ChordTypeList too, which repeats the names by hand.
const std::pair<std::string_view, std::vector<int>> kChords[] = {
    {"maj", {0, 4, 7}},      {"min", {0, 3, 7}},       {"m", {0, 3, 7}},
    {"7", {0, 4, 7, 10}},    {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},
    {"min7", {0, 3, 7, 10}}, {"dim", {0, 3, 6}},       {"dim7", {0, 3, 6, 9}},
    {"aug", {0, 4, 8}},      {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},
    {"5", {0, 7}},           {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},
    {"add9", {0, 4, 7, 14}}, {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}},
    {"oct", {0, 12}},
};
}  // namespace

std::optional<std::vector<int>> ChordIntervals(std::string_view type) {
  for (const auto& [name, steps] : kChords)
    if (name == type) return steps;
  return std::nullopt;
}

std::string_view ChordTypeList() { return "maj min m 7 maj7 m7 min7 dim dim7 aug sus2 sus4 5 6 m6 add9 9 m9 oct"; }

}  // namespace synth
