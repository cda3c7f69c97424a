/*
 * Keeps the list of canvases and flattens their trees for drawing and hit testing. Both use Walk,
 * which lists the shown objects with their frame and group state: Collect reads the list forwards,
 * RaycastAt backwards, so what is drawn last is hit first. The list is rebuilt for each walk, so
 * what a handler changes counts for the next event. A press lives in the system's pressed_ from
 * down to up, while the widget's own flag follows whether the pointer is over it. The ui functions
 * at the end tap through the same path.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace eng {
namespace {

// Disabled widgets are passed over, so a press can go on to a parent; an enabled one that is not
// interactable still stops the search.
Selectable* FirstEnabledSelectable(const GameObject& obj) {
  for (Selectable* s : obj.GetComponents<Selectable>())
    if (s->Enabled()) return s;
  return nullptr;
}

// Presses bubble up from the hit graphic to the nearest widget that listens.
Selectable* ReceiverFor(const GameObject& target) {
  for (const Transform* t = &target.transform(); t; t = t->Parent())
    if (Selectable* s = FirstEnabledSelectable(t->gameObject())) return s;
  return nullptr;
}

bool HasRaycastTarget(const GameObject& obj) {
  for (const Graphic* g : obj.GetComponents<Graphic>())
    if (g->Enabled() && g->RaycastTarget()) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem() {
  // The bridge outlives engines (tests make many); it asks whichever engine runs now.
  CanvasBridge::Get().collect = [](std::vector<CanvasCommand>& out) {
    // The lambda captures nothing, so it holds no pointer to a system that may be gone.
    if (!Engine::HasCurrent()) return;
    if (UiSystem* ui = Engine::Current().FindSystem<UiSystem>()) ui->Collect(out);
  };
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h.Get() == &canvas; });
}

void UiSystem::SceneUnloaded() {
  std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
  // A press must not carry over, or a release in the next scene could click a widget that survived
  // the unload.
  ReleasePress();
}

// ---- walking the trees ----

std::vector<UiSystem::Node> UiSystem::Walk(bool pressedLook) {
  // Dead handles go first, because the loop below uses Get() without a check.
  std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
  std::vector<Canvas*> order;
  for (const auto& h : canvases_) {
    Canvas* c = h.Get();
    if (c->Enabled() && c->gameObject().ActiveInHierarchy() && !c->gameObject().DestroyQueued()) order.push_back(c);
  }
  // Stable, so canvases of equal SortOrder keep the order in which they were added.
  std::stable_sort(order.begin(), order.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
  std::vector<Node> nodes;
  for (Canvas* c : order)
    Visit(c->gameObject(), ui::CanvasFrame(), ui::GroupsAbove(c->gameObject(), false), pressedLook, nodes);
  return nodes;
}

void UiSystem::Visit(GameObject& obj, const ui::Frame& frame, ui::GroupState groups, bool pressedLook,
                     std::vector<Node>& out) {
  // groups is a by-value copy: what a group changes reaches this object and its subtree, but not
  // its siblings.
  groups.Apply(obj);
  out.push_back({&obj, frame, groups});
  for (Transform* t : obj.transform().Children()) {
    GameObject& child = t->gameObject();
    // Skipping a child here drops its whole subtree.
    if (!child.ActiveInHierarchy() || child.DestroyQueued()) continue;
    if (child.GetComponent<Canvas>()) continue;  // a tree of its own, drawn in its own order
    // The pressed scale goes into the child's frame, so everything below it shrinks along.
    float scale = 1;
    if (pressedLook)
      if (const Selectable* s = FirstEnabledSelectable(child)) scale = s->CurrentScale();
    Visit(child, ui::ChildFrame(frame, child, scale), groups, pressedLook, out);
  }
}

// ---- drawing ----

void UiSystem::Collect(std::vector<CanvasCommand>& out) {
  for (const Node& n : Walk(true)) {
    if (n.groups.alpha <= 0) continue;
    for (const Graphic* g : n.obj->GetComponents<Graphic>()) {
      if (!g->Enabled() || !g->CheckShown()) continue;
      Color m = g->tintSource_ ? g->tintSource_->CurrentTint() : Color{};
      // Group alpha multiplies the tint's: a disabled tint of 0.5 in a group at 0.5 draws at 0.25.
      m.a *= n.groups.alpha;
      g->Emit(n.frame, m, out);
    }
  }
}

// ---- pointer ----

UiSystem::Hit UiSystem::RaycastAt(Vec2 p) {
  // Tested without the pressed look. A button 100 wide shrinks to 90 at scale 0.9, so a press 47
  // units from its centre would fall outside it on the next move.
  const std::vector<Node> nodes = Walk(false);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    // The first match ends the search even if no widget receives it. Alpha plays no part: a fully
    // faded group is still hit while it blocks raycasts.
    if (!it->groups.blocksRaycasts || !HasRaycastTarget(*it->obj) || !ui::Contains(it->frame, p)) continue;
    return {it->obj, ReceiverFor(*it->obj)};
  }
  return {};
}

void UiSystem::ReleasePress() {
  if (Selectable* s = pressed_.Get()) s->pressed_ = false;
  pressed_.Reset();
}

void UiSystem::PointerDown(Vec2 p) {
  ReleasePress();  // one pointer: a new press ends the one before without a click
  const Hit hit = RaycastAt(p);
  // pressed_ stays empty here, so the move and release that follow do nothing.
  if (!hit.receiver || !hit.receiver->IsInteractable()) return;
  pressed_ = hit.receiver;
  hit.receiver->pressed_ = true;
  // Called last, with both press records set and nothing touched afterwards, so the handler may
  // release the press or destroy the widget.
  hit.receiver->OnPointerDown();
}

void UiSystem::PointerMove(Vec2 p) {
  Selectable* s = pressed_.Get();
  if (!s) return;
  // Only the widget's flag changes; the system's pressed_ keeps the widget, so sliding back onto
  // it restores the look and a release there still clicks.
  s->pressed_ = RaycastAt(p).receiver == s;
}

void UiSystem::PointerUp(Vec2 p) {
  // Copied because ReleasePress resets the handle; by the time the click handler runs, nothing is
  // held any more.
  Handle<Selectable> held = pressed_;
  ReleasePress();
  Selectable* s = held.Get();
  if (!s) return;
  // Interactability is asked again, since it may have changed while the pointer was held.
  if (RaycastAt(p).receiver == s && s->IsInteractable()) s->OnPointerClick();
}

void UiSystem::RouteInput() {
  // A copy: a handler may queue input or load a scene while we go through them.
  const std::vector<PointerEvent> events = Input::Pointer();
  for (const PointerEvent& e : events) {
    switch (e.phase) {
      case PointerPhase::Down:
        PointerDown(e.canvas);
        break;
      case PointerPhase::Move:
        PointerMove(e.canvas);
        break;
      case PointerPhase::Up:
        PointerUp(e.canvas);
        break;
    }
  }
}

// ---- programmatic use ----

namespace ui {

const char* Describe(ClickResult result) {
  switch (result) {
    case ClickResult::Clicked:
      return "tapped";
    case ClickResult::Hidden:
      return "not shown";
    case ClickResult::NotInteractable:
      return "no button or toggle that takes a tap";
    case ClickResult::OffScreen:
      return "off the screen";
    case ClickResult::Covered:
      return "covered by something else";
  }
  // Reached only by a value outside the enum.
  return "?";
}

TapCheck CanTap(GameObject& obj) {
  // Starts as Hidden, which the early returns below hand back. The order of checks decides the
  // reason: a blocked widget that is also off screen reports NotInteractable.
  TapCheck check;
  if (!obj.ActiveInHierarchy() || obj.DestroyQueued()) return check;
  const Canvas* canvas = obj.GetComponentInParent<Canvas>();
  if (!canvas || !canvas->Enabled()) return check;
  if (GroupsAbove(obj, true).alpha <= 0) return check;
  const Frame f = FrameOf(obj);
  if (!f.underCanvas) return check;
  check.point = Place(f).center;
  // Looks on obj alone and not on its parents, unlike the routing of a real press.
  Selectable* s = FirstEnabledSelectable(obj);
  if (!s || !s->IsInteractable()) {
    check.result = ClickResult::NotInteractable;
    return check;
  }
  const Vec2 size = Canvas::Size();
  // Phrased as a negated range so that a NaN coordinate also counts as off screen.
  if (!(check.point.x >= 0 && check.point.x <= size.x && check.point.y >= 0 && check.point.y <= size.y)) {
    check.result = ClickResult::OffScreen;
    return check;
  }
  UiSystem& ui = Engine::Current().System<UiSystem>();
  // Covered also results when the widget has no raycast target under its centre, as the receiver
  // is then another widget or null.
  check.result = ui.RaycastAt(check.point).receiver == s ? ClickResult::Clicked : ClickResult::Covered;
  return check;
}

ClickResult Click(GameObject& obj) {
  const TapCheck check = CanTap(obj);
  if (check.result != ClickResult::Clicked) return check.result;
  UiSystem& ui = Engine::Current().System<UiSystem>();
  // PointerDown repeats the hit test at the point just checked, and PointerUp tests once more, so
  // a press handler that moves or disables the widget can still prevent the click.
  ui.PointerDown(check.point);
  ui.PointerUp(check.point);
  return ClickResult::Clicked;
}

GameObject* Raycast(Vec2 canvasPoint) { return Engine::Current().System<UiSystem>().RaycastAt(canvasPoint).target; }

}  // namespace ui
}  // namespace eng
