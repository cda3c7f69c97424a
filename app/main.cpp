// Goldleaf: the game's identity and the types it is made of, handed to the engine.
#include "engine/app/Application.h"
#include "engine/app/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/foundation/Tags.h"

namespace {

eng::AppConfig GameConfig() {
  eng::AppConfig app;
  app.organisation = "Brindle";
  app.name = "Goldleaf";
  app.program = "goldleaf";
  app.version = GOLDLEAF_VERSION;
  app.packageId = GOLDLEAF_PACKAGE_ID;
  app.startScene = "Intro";
  app.tags = Tags::GameTagNames();
  app.logFile = "goldleaf.log";
  app.assetsDir = GOLDLEAF_SOURCE_ASSETS;
  app.generatedAssetsDir = GOLDLEAF_BUILD_ASSETS;
  return app;
}

}  // namespace

int main(int argc, char** argv) {
  // Every component a scene file may name: the engine's first, since game types build on
  // its bases, then the game's subsystems from the bottom layer up (game/GameTypes.cpp).
  eng::RegisterEngineTypes();
  RegisterGameTypes();
  return eng::RunApplication(GameConfig(), argc, argv);
}
