// The five object tags. Game code compares tags; the engine has no collision layers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

enum class Tag : std::uint8_t { Untagged, Player, Ground, Item, Enemy };

std::string_view TagName(Tag tag);
std::optional<Tag> ParseTag(std::string_view name);

}  // namespace eng
