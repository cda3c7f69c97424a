/*
 * Registers five collider types and Rigidbody2D with the reflection system; a further physics
 * component needs its own line here and its header above to be found by name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

void RegisterPhysicsTypes() {
  GL_REGISTER(BoxCollider2D);
  GL_REGISTER(CircleCollider2D);
  GL_REGISTER(Collider2D);
  GL_REGISTER(EdgeCollider2D);
  GL_REGISTER(PolygonCollider2D);
  GL_REGISTER(Rigidbody2D);
}

}  // namespace eng
