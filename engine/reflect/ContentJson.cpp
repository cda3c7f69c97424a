/*
 * Turns JSON text into a document or a reason, and reads single numbers out of it. Parsing tests
 * the size first, then the nesting with a flat scan that needs no recursion, and only then hands
 * the text to the JSON library, whose parse exceptions become text in `why`. The number readers
 * return nothing instead of casting a value that does not fit.
 */
#include "engine/reflect/ContentJson.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {
using json = nlohmann::json;

namespace {
// Deepest nesting in the text, strings skipped; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Each new maximum is compared with the limit, so text past it returns limit + 1 at once:
      // with limit 2, "[[[" returns 3.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}
// Where the first number literal beyond a double is, with the key it is the value of (or is
// inside the list of): the parser's own message names neither.
std::string WhereTooLarge(std::string_view text) {
  std::string lastString, key;
  int line = 1, column = 1;
  for (size_t i = 0; i < text.size(); ++i, ++column) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      // The loop's own increment then makes the first character of the next line column 1.
      column = 0;
    } else if (c == '"') {
      size_t j = i + 1;
      std::string str;
      for (; j < text.size() && text[j] != '"'; ++j) {
        if (text[j] == '\\' && j + 1 < text.size()) ++j;
        str += text[j];
      }
      lastString = std::move(str);
      column += static_cast<int>(j - i);
      i = j;
    } else if (c == ':') {
      // Only a colon turns the last string into the key, so strings inside a list leave the list's
      // key in place.
      key = lastString;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t j = i;
      while (j < text.size() && std::string_view("+-.eE0123456789").find(text[j]) != std::string_view::npos) ++j;
      const std::string literal(text.substr(i, j - i));
      if (!std::isfinite(std::strtod(literal.c_str(), nullptr)))
        return "line " + std::to_string(line) + ", column " + std::to_string(column) +
               (key.empty() ? "" : ": field \"" + key + "\"") + ": a number too large: " + literal;
      column += static_cast<int>(j - i) - 1;
      i = j - 1;
    }
  }
  return {};
}
}  // namespace

std::optional<json> ParseContentJson(std::string_view text, std::string& why) {
  if (text.size() > kMaxContentBytes) {
    why = "the file is larger than " + std::to_string(kMaxContentBytes >> 20) + " MiB";
    return std::nullopt;
  }
  if (NestingDepth(text, kMaxContentDepth) > kMaxContentDepth) {
    why = "lists and objects nested deeper than " + std::to_string(kMaxContentDepth) + " levels";
    return std::nullopt;
  }
  try {
    return json::parse(text);
  } catch (const json::out_of_range& e) {
    // The only range error the parser raises: a number literal beyond a double (1e999).
    why = WhereTooLarge(text);
    if (why.empty()) why = std::string("a number too large: ") + e.what();
  } catch (const json::exception& e) {
    why = std::string("bad JSON: ") + e.what();
  }
  return std::nullopt;
}

std::optional<float> ContentFloat(const json& j) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  // Tested as a double before narrowing, because casting a value such as 1e39 to float is
  // undefined.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

std::optional<int> ContentInt(const json& j) {
  // The parser stores whole numbers without a minus sign as unsigned, so they are tested before
  // any signed read: 18446744073709551615 read as int64 would become -1 and pass the range check
  // below.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (!j.is_number_integer()) return std::nullopt;
  const auto v = j.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace eng
