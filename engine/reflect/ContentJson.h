// One way in for every JSON file the game's content is made of (scenes, templates, maps,
// tilesets, clips, materials). Hand-edited and generated files alike may be wrong in ways the
// JSON library reports by throwing, or not at all (a 30,000-deep nesting parses, then
// overflows the stack of whatever walks it); this reader turns each of them into a reason.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Deepest nesting of lists and objects a content file may use. The real files stay under 20;
// the limit only has to keep recursive readers well inside their stack.
inline constexpr int kMaxContentDepth = 256;
// Content files are at most this long; a larger one is refused unread.
inline constexpr std::size_t kMaxContentBytes = 64u << 20;

// The parsed document, or nothing with `why` set to a reason fit for an error line.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string& why);

// Reading one number from content, as the game keeps it: finite, and in range of the type.
// Nothing when the value is not a number or does not fit.
std::optional<float> ContentFloat(const nlohmann::json& j);
std::optional<int> ContentInt(const nlohmann::json& j);

}  // namespace eng
