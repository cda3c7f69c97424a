/*
 * On Start, puts "v" and the platform's version string into a Text on the same object, or does
 * nothing if there is none.
 */
#include "game/foundation/GameVersionText.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

GL_REFLECT(GameVersionText) {}

void GameVersionText::Start() {
  if (eng::Text* text = gameObject().GetComponent<eng::Text>())
    text->SetText("v" + eng::Engine::Current().GetPlatform().version);
}
