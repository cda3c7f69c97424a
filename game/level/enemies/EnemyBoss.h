// Marks a boss body; the play director sends it "Stop_Boss" at a knock-down.
#pragma once

#include "engine/core/Component.h"

class EnemyBoss : public eng::Component {};
