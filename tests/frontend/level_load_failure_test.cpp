// A level whose files are damaged, started from the level info window: the player is told,
// the menu stays as it was and answers the next tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/reflect/SceneBuilder.h"
#include "engine/ui/Text.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Sound_Manager.h"
#include "game/frontend/Main_Manager.h"
#include "tests/frontend/MenuFixture.h"

namespace fronttest {
namespace {

namespace fs = std::filesystem;

class BrokenLevel : public Menu {
 protected:
  void SetUp() override {
    saved_ = eng::Resources::Roots();
    const fs::path root = h.DataDir() / "broken";
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "maps");
    std::ofstream(root / "scenes/Level_9_9.json") << R"({"settings": {"map": "maps/Level_9_9"}, "objects": []})";
    std::ofstream(root / "maps/Level_9_9.json")
        << R"({"orientation": "orthogonal", "width": 1, "height": 1, "tilewidth": 1, "tileheight": 1,
              "tilesets": [{"firstgid": "1"}]})";
    auto roots = saved_;
    roots.insert(roots.begin(), root);
    eng::Resources::SetRoots(roots);
  }
  void TearDown() override { eng::Resources::SetRoots(saved_); }
  std::string NewestPopupText() {
    auto& list = Brindle::Message_Manager::In()->Message_List;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (*it)
        if (auto* m = (*it)->GetComponent<Brindle::Message>(); m && m->Content_Text) return m->Content_Text->GetText();
    return {};
  }
  std::vector<fs::path> saved_;
};

TEST_F(BrokenLevel, TheMenuSaysSoAndStaysUsable) {
  Begin();
  Mem().Set("Now_Stage", "9");
  Mem().Set("Now_Level", "9");
  Main_Manager::In()->Go_Stage();
  ASSERT_TRUE(Brindle::Loading_Manager::In()->IsLoading());
  ASSERT_TRUE(h.StepUntil([] { return !Brindle::Loading_Manager::In()->IsLoading(); }, 5));
  h.StepSeconds(1.5f);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Main");
  EXPECT_EQ(OpenPopups(), 1);
  EXPECT_EQ(NewestPopupText(), Brindle::Loading_Manager::kLevelFailed);
  EXPECT_EQ(eng::Log::CountPrefix("Map error in "), 1);
  // The menu's music, faded out for the level, is back.
  EXPECT_FLOAT_EQ(Sound_Manager::In()->BGM_Audio->Volume(), 1.0f);
  // The popup closes as any does, and the next level starts.
  AnswerNewest(false);
  h.StepSeconds(0.5f);
  EXPECT_EQ(OpenPopups(), 0);
  Mem().Set("Now_Stage", "1");
  Mem().Set("Now_Level", "1");
  Main_Manager::In()->Go_Stage();
  ASSERT_TRUE(h.StepUntil([this] { return h.engine().Scenes().ActiveName() == "Level_1_1"; }, 5));
}

}  // namespace
}  // namespace fronttest
