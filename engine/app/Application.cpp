#include "engine/app/Application.h"

#include <cstdio>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace eng {

int RunApplication(int argc, char** argv) {
  std::string scene = "Intro";
  int frames = 600;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scene" && i + 1 < argc) {
      scene = argv[++i];
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::stoi(argv[++i]);
    } else if (a == "--headless") {
    } else if (a == "--version") {
      std::printf("goldleaf %s\n", GOLDLEAF_VERSION);
      return 0;
    } else {
      std::fprintf(stderr, "goldleaf: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  Harness::Options o;
  o.echoLog = true;
  Harness h(o);
  if (!h.LoadScene(scene)) return 1;
  h.StepFrames(frames);
  return 0;
}

}  // namespace eng
