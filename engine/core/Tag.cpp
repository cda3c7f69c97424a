/*
 * Keeps the tag names in one list in which a name's position is its tag id, with "Untagged" put in
 * slot 0 whatever the game supplies.
 */
#include "engine/core/Tag.h"

namespace eng {

namespace {
std::vector<std::string>& Names() {
  static std::vector<std::string> names{"Untagged"};
  return names;
}
}  // namespace

void SetTagNames(std::vector<std::string> names) {
  names.insert(names.begin(), "Untagged");
  Names() = std::move(names);
}

std::string_view TagName(Tag tag) {
  const auto& names = Names();
  // An id beyond the list reads as "Untagged".
  return tag.id < names.size() ? std::string_view(names[tag.id]) : std::string_view(names[0]);
}

std::optional<Tag> ParseTag(std::string_view name) {
  const auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return Tag{static_cast<std::uint8_t>(i)};
  return std::nullopt;
}

}  // namespace eng
