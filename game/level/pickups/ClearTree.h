// Marks the goal of a level; the play director plays "Clear" on its animator.
#pragma once

#include "engine/core/Component.h"

class ClearTree : public eng::Component {};
