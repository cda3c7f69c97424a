// The two small scene components of the foundation.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameVersionText.h"
#include "game/foundation/HideRenderer.h"

namespace {

TEST(GameVersionText, ShowsTheVersionOnItsFirstFrame) {
  eng::Harness h;
  h.engine().GetPlatform().version = "2.3.4";
  eng::GameObject* o = eng::CreateObject("Version");
  auto* text = o->AddComponent<eng::Text>();
  o->AddComponent<GameVersionText>();
  // Adding the component does not fill the text yet. That happens during the stepped frame, by
  // which time the platform version has been set.
  EXPECT_EQ(text->GetText(), "");
  h.StepFrames(1);
  EXPECT_EQ(text->GetText(), "v2.3.4");
  // Without a text there is nothing to fill and nothing goes wrong.
  eng::CreateObject("Bare")->AddComponent<GameVersionText>();
  h.StepFrames(1);
}

TEST(HideRenderer, SwitchesOffOnlyTheDrawingOnTheFirstFrame) {
  eng::Harness h;
  eng::GameObject* o = eng::CreateObject("Wall");
  auto* sprite = o->AddComponent<eng::SpriteRenderer>();
  o->AddComponent<HideRenderer>();
  // The child shows how the wall is hidden: deactivating the whole object would also make the
  // child inactive in the hierarchy, while disabling the sprite renderer leaves both objects
  // active.
  eng::GameObject* child = eng::CreateObject("Child", &o->transform());
  h.StepFrames(1);
  EXPECT_FALSE(sprite->Enabled());
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_TRUE(child->ActiveInHierarchy());
}

}  // namespace
