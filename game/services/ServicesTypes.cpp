/*
 * Enters two manager singletons and the screen component in the reflection registry through one
 * function.
 */
#include "game/services/ServicesTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/services/GooglePlay_Manager.h"
#include "game/services/ServicesScreen.h"

void RegisterServicesTypes() {
  GL_REGISTER(GooglePlay_Manager);
  GL_REGISTER(MyGoogleAchieve_Manager);
  GL_REGISTER(ServicesScreen);
}
