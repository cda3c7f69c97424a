// The engine's user-interface module: it keeps the canvases, delivers the pointer to the
// widgets and hands the canvases' drawing to the renderer (CanvasBridge::collect).
//
// Input: after the frame's input is in place and before any Update (EngineSystem::RouteInput),
// the frame's pointer events (Input::Pointer) are delivered in order. A press goes to the
// topmost raycast target under the pointer (drawn last: higher canvas SortOrder, then later
// in tree order); hidden objects, disabled graphics and subtrees of canvas groups that do not
// block raycasts are looked through. The nearest enabled widget (Button, Toggle) on that
// target or above it gets the press if it is interactable; otherwise the press is swallowed.
// A click is a press and a release on the same widget. Handlers run inside RouteInput, so
// what they change is seen by every Update of the same frame.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

namespace eng {

class Canvas;
class GameObject;

class UiSystem : public EngineSystem {
 public:
  UiSystem();

  void RouteInput() override;
  void SceneUnloaded() override;

  // Called by Canvas when it wakes and when it is destroyed.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  // Appends the draw commands of every shown canvas in drawing order: canvases by SortOrder,
  // then each tree depth first, parents before children. Alpha is multiplied through canvas
  // groups; hidden objects, disabled graphics and invisible ones are left out.
  void Collect(std::vector<CanvasCommand>& out);

  // What a press at a canvas point (y down) would reach.
  struct Hit {
    GameObject* target = nullptr;    // the topmost raycast target, or nothing
    Selectable* receiver = nullptr;  // the widget its press goes to (may not be interactable)
  };
  Hit RaycastAt(Vec2 canvasPoint);

  // One pointer event, as RouteInput delivers it.
  void PointerDown(Vec2 canvasPoint);
  void PointerMove(Vec2 canvasPoint);
  void PointerUp(Vec2 canvasPoint);
  // The widget held down since the last press, if any.
  Selectable* Pressed() const { return pressed_.Get(); }

 private:
  // One shown object of a canvas tree, in drawing order.
  struct Node {
    GameObject* obj;
    ui::Frame frame;
    ui::GroupState groups;
  };
  std::vector<Node> Walk(bool pressedLook);
  void Visit(GameObject& obj, const ui::Frame& frame, ui::GroupState groups, bool pressedLook, std::vector<Node>& out);
  void ReleasePress();

  std::vector<Handle<Canvas>> canvases_;
  Handle<Selectable> pressed_;
};

namespace ui {

enum class ClickResult {
  Clicked,          // the widget took the press and the click
  Hidden,           // the object, a parent or its canvas is not shown, or it is fully faded out
  NotInteractable,  // no enabled Button or Toggle on it, or that widget does not take presses now
  OffScreen,        // the centre of its rectangle lies outside the visible canvas
  Covered,          // a press at its centre reaches something else first
};

// Why a tap would not reach its widget, in a few words for error lines ("off the screen").
const char* Describe(ClickResult result);

// What a finger tapping the centre of `obj`'s drawn rectangle would do, without tapping.
struct TapCheck {
  ClickResult result = ClickResult::Hidden;
  Vec2 point;  // the centre of its rectangle in canvas units (y down), when laid out
};
TapCheck CanTap(GameObject& obj);

// Taps the Button or Toggle on `obj` as a finger would: a press and a release at the centre
// of its drawn rectangle, through the same hit test as real pointer events (a press held at
// the time is dropped). Nothing is pressed unless the result is Clicked. Used by the
// input-file player and tests, so that a button a player could not reach fails loudly.
ClickResult Click(GameObject& obj);

// The topmost raycast target under a canvas point (y down), or nothing.
GameObject* Raycast(Vec2 canvasPoint);

}  // namespace ui
}  // namespace eng
