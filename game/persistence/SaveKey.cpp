// The key text comes from the build (GOLDLEAF_PRIVATE_KEY); files written with one key text
// are read only with the same one, so it stays fixed for the life of an installation.
#include "game/persistence/SaveCodec.h"

#ifndef GOLDLEAF_PRIVATE_KEY
#error "GOLDLEAF_PRIVATE_KEY must be defined by the build"
#endif
static_assert(sizeof(GOLDLEAF_PRIVATE_KEY) - 1 >= savefile::kKeyBytes,
              "GOLDLEAF_PRIVATE_KEY needs at least 16 bytes: only its first 16 UTF-8 bytes form the cipher key");

namespace savefile {

std::string_view BuildKeyText() { return GOLDLEAF_PRIVATE_KEY; }

const Key& BuildKey() {
  static const Key key = *KeyFromText(BuildKeyText());
  return key;
}

}  // namespace savefile
