/*
 * Holds one function pointer; Find() returns null until Provide() sets it.
 */
#include "game/foundation/OptionStore.h"

namespace {
OptionStore* (*finder)() = nullptr;
}  // namespace

OptionStore* OptionStore::Find() { return finder ? finder() : nullptr; }

void OptionStore::Provide(OptionStore* (*find)()) { finder = find; }
