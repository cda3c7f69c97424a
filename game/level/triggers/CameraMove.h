// Marker kept on level cameras; it has no behaviour.
#pragma once

#include "engine/core/Component.h"

class CameraMove : public eng::Component {};
