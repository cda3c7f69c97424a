// Object tags. The engine knows only "Untagged" (0); the game names the rest once at start-up
// (SetTagNames), and game code compares tags. The engine has no collision layers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Tag {
  std::uint8_t id = 0;
  static const Tag Untagged;
  friend constexpr bool operator==(Tag, Tag) = default;
};
inline constexpr Tag Tag::Untagged{0};

// Names the tags after Untagged: names[0] is Tag{1}, and so on. Replaces any earlier names.
void SetTagNames(std::vector<std::string> names);
std::string_view TagName(Tag tag);
// The tag of that name, or nullopt for a name the game did not give.
std::optional<Tag> ParseTag(std::string_view name);

}  // namespace eng
