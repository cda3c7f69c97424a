// Marker placed on level objects by designers; it has no behaviour.
#pragma once

#include "engine/core/Component.h"

class WaitAnim : public eng::Component {};
