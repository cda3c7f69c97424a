// Small builders for canvases and widgets, and a component that records what reached it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Input.h"
#include "engine/ui/Ui.h"

namespace uitest {

// Receives event-list calls and notes them in order.
class Probe : public eng::Component {
 public:
  std::vector<std::string> calls;
  bool flag = false;
  int clicksSeenByUpdate = 0;  // clicks already delivered when this frame's Update ran
  void Note(const std::string& what) { calls.push_back(what); }
  void SetFlag(bool on) {
    flag = on;
    calls.push_back(on ? "flag on" : "flag off");
  }
  void HideSelf() { gameObject().SetActive(false); }
  void DestroySelf() { eng::Destroy(&gameObject()); }
  void Update() override { clicksSeenByUpdate = static_cast<int>(calls.size()); }
};

struct RectSpec {
  eng::Vec2 pos{0, 0};
  eng::Vec2 size{100, 100};
  eng::Vec2 anchorMin{0.5f, 0.5f};
  eng::Vec2 anchorMax{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
};

inline eng::GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
  eng::GameObject* g = eng::CreateObject(name);
  g->AddComponent<eng::Canvas>()->SetSortOrder(sortOrder);
  return g;
}

inline eng::GameObject* MakeRect(eng::GameObject* parent, const std::string& name, const RectSpec& s = {}) {
  eng::GameObject* g = eng::CreateObject(name, &parent->transform());
  auto* rt = g->AddComponent<eng::RectTransform>();
  rt->SetAnchors(s.anchorMin, s.anchorMax);
  rt->SetPivot(s.pivot);
  rt->SetSizeDelta(s.size);
  rt->SetAnchoredPosition(s.pos);
  return g;
}

inline eng::Image* AddImage(eng::GameObject* g, const std::string& sprite = {}) {
  auto* img = g->AddComponent<eng::Image>();
  img->SetSprite(sprite);
  return img;
}

// A button with an image whose click notes "<name>" and whose press notes "<name> down".
inline eng::Button* MakeButton(eng::GameObject* parent, const std::string& name, const RectSpec& s,
                               eng::GameObject& probe) {
  eng::GameObject* g = MakeRect(parent, name, s);
  AddImage(g, "art/" + name);
  auto* b = g->AddComponent<eng::Button>();
  b->onClick.Add(probe, "Note", std::string(name));
  b->onPress.Add(probe, "Note", name + " down");
  return b;
}

inline void Press(eng::Vec2 p) { eng::Input::QueuePointer({eng::PointerPhase::Down, p}); }
inline void Move(eng::Vec2 p) { eng::Input::QueuePointer({eng::PointerPhase::Move, p}); }
inline void Release(eng::Vec2 p) { eng::Input::QueuePointer({eng::PointerPhase::Up, p}); }
inline void Tap(eng::Harness& h, eng::Vec2 p) {
  Press(p);
  Release(p);
  h.StepFrames(1);
}

inline std::vector<eng::CanvasCommand> Collect() {
  std::vector<eng::CanvasCommand> out;
  eng::Engine::Current().System<eng::UiSystem>().Collect(out);
  return out;
}

// The quad drawn for a sprite, if one is.
inline std::optional<eng::CanvasQuad> QuadOf(const std::vector<eng::CanvasCommand>& cmds, const std::string& sprite) {
  for (const auto& c : cmds)
    if (c.kind == eng::CanvasCommand::Kind::Quad && c.quad.sprite == sprite) return c.quad;
  return std::nullopt;
}

}  // namespace uitest
