// The pictures an animation will show are made while its scene starts, so the first showing
// of a frame in play does not stop a frame to make it.
#include <chrono>
#include <thread>

#include "tests/anim/AnimTest.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

std::string Solid(const char* colour) {
  return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                     "<circle cx='50' cy='50' r='40' fill='") +
         colour + "'/></svg>";
}

class LaterArt : public animtest::AnimWorld {};

TEST_F(LaterArt, EveryStatesFramesAreMadeBeforeTheyFirstShow) {
  Write("art/stand.svg", Solid("#ff0000"));
  Write("art/hurt_0.svg", Solid("#00ff00"));
  Write("art/hurt_1.svg", Solid("#0000ff"));
  Clip("stand", R"({"frames": [{"time": 0, "sprite": "art/stand"}]})");
  Clip("hurt", R"({"fps": 10, "frames": ["art/hurt_0", "art/hurt_1"]})");
  auto& render = H().engine().System<eng::RenderSystem>();
  ASSERT_TRUE(render.AttachOffscreen(160, 90));
  render.SetDrawEveryFrame(true);
  eng::CreateObject("Camera")->AddComponent<eng::Camera>()->transform().SetPosition({0, 0, -10});
  eng::GameObject* girl = Animated("Girl", {{"Stand", "anim/stand"}, {"Hurt", "anim/hurt"}});
  for (int i = 0; i < 400 && render.ArtTextureCount() < 3; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(Sprite(girl), "art/stand") << "the hurt frames never showed";
  EXPECT_EQ(render.ArtTextureCount(), 3u) << "the two hurt frames are made ahead";
}

}  // namespace
