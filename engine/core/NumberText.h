// Numbers as the game stores them in text: the general "G7" form of a 32-bit float and the
// few fixed formats the displays use. Always "." as the decimal separator, whatever the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// 3 -> "3", 12.5 -> "12.5", 23.41567 -> "23.41567", 1e7 -> "1E+07", 1e-5 -> "1E-05".
std::string FloatToText(float value);
// Parses a float written by FloatToText or any ordinary decimal/exponent text (surrounding
// blanks allowed). Returns nothing for the empty text or anything else that is not a number.
std::optional<float> ParseFloat(std::string_view text);
// Parses a whole 32-bit integer (optional sign, digits, surrounding blanks). Nothing otherwise.
std::optional<int> ParseInt(std::string_view text);
// "{0:00}": at least two integer digits, zero-padded (7 -> "07", 123 -> "123").
std::string Pad2(int value);
// "D<n>": at least n digits (7 with n = 3 -> "007").
std::string PadDigits(int value, int digits);
// "F<n>": fixed with n decimals, rounded half away from zero (0.5 with 2 -> "0.50").
std::string FixedText(double value, int decimals);

}  // namespace eng
