/*
 * Maps tags to names and back through one switch, so both directions agree on spelling and case.
 */
#include "engine/core/Tag.h"

namespace eng {

std::string_view TagName(Tag tag) {
  switch (tag) {
    case Tag::Untagged: return "Untagged";
    case Tag::Player: return "Player";
    case Tag::Ground: return "Ground";
    case Tag::Item: return "Item";
    case Tag::Enemy: return "Enemy";
  }
  return "Untagged";
}

std::optional<Tag> ParseTag(std::string_view name) {
  // A tag left out of this list has a name but cannot be parsed.
  for (Tag t : {Tag::Untagged, Tag::Player, Tag::Ground, Tag::Item, Tag::Enemy})
    if (TagName(t) == name) return t;
  return std::nullopt;
}

}  // namespace eng
