/*
 * Builds popups from a template, sets each up as a notice or a question, and takes them down
 * again. Create_Message() lists the popup and leaves the callback in its Message; a button then
 * makes that Message run or drop the callback and pass its object to Remove(). The list decides
 * whether the window shows: Hide_Window() prunes it and hides the window only when nothing is
 * left. Its entries are handles that turn empty once their object is gone, so readers test them
 * first.
 */
#include "game/foundation/Message_Manager.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/SceneHelpers.h"
#include "game/foundation/Sound_Manager.h"

using Brindle::Message;
using Brindle::Message_Manager;

GL_REFLECT(Message_Manager) {
  r.Field("_Window", &Message_Manager::_Window);
  r.Field("Message_Prefab", &Message_Manager::Message_Prefab);
  r.Op("Close_Message", &Message_Manager::Close_Message);
  r.Op("Hide_Window", &Message_Manager::Hide_Window);
  r.Op("Create_Info", &Message_Manager::Create_Info);
}

GL_REFLECT(Message) {
  r.Field("STATE", &Message::STATE);
  r.Field("Content_Text", &Message::Content_Text);
  r.Field("Message_Set", &Message::Message_Set);
  r.Field("Select_Set", &Message::Select_Set);
  r.Field("SelectText_Set", &Message::SelectText_Set);
  r.Op("Click_Yes", &Message::Click_Yes);
  r.Op("Click_No", &Message::Click_No);
  r.Op("Run_PopupCallback", &Message::Run_PopupCallback);
}

namespace Brindle {
namespace {

void Show(const eng::Handle<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

void ShowChild(eng::GameObject& parent, const char* name, bool on) {
  if (eng::Transform* t = parent.transform().Find(name)) t->gameObject().SetActive(on);
}

}  // namespace

void Message_Manager::Awake() {
  if (_Window) _Window->SetActive(false);
}

// The callback decides the kind: without one the popup is a notice, whatever the text. For a
// question the text picks the layout: "" shows Select_Set alone, "Main" or "Quit" shows the child
// of that name in SelectText_Set, and other text, say "Retry?", is written into its "Text" child.
void Message_Manager::Create_Message(const std::string& _content, CallbackFunction _func) {
  PlaySound("Whoosh_Single");
  Show(_Window, true);
  eng::Log::Info("메세지: " + _content);
  eng::GameObject* popup = eng::Instantiate(Message_Prefab, _Window ? &_Window->transform() : nullptr);
  if (!popup) return;  // the template error is logged by Instantiate
  if (auto* rect = popup->GetComponent<eng::RectTransform>()) {
    rect->SetAnchoredPosition({0, 0});
    // Real time: a popup over the paused game (the leave question) must still slide in.
    eng::Tweens::AnchorPosY(*rect, -700, 0.5f).SetEase(eng::Ease::OutBack).SetRealtime();
  }
  // Listed before the Message is looked up, so a popup whose template lacks one can still be
  // closed by Close_Message().
  Message_List.emplace_back(popup);
  popup->SetActive(true);
  Message* m = popup->GetComponent<Message>();
  if (!m) {
    eng::Log::Error("Message_Manager: the popup template has no Message component");
    return;
  }
  if (m->Content_Text) m->Content_Text->SetText(_content);
  if (!_func) {
    m->STATE = "Message";
    Show(m->Message_Set, true);
    Show(m->Select_Set, false);
    return;
  }
  m->STATE = "Select";
  Show(m->Message_Set, false);
  if (_content.empty()) {
    Show(m->SelectText_Set, false);
    Show(m->Select_Set, true);
  } else {
    Show(m->Select_Set, false);
    Show(m->SelectText_Set, true);
    if (m->SelectText_Set) {
      eng::GameObject& set = *m->SelectText_Set;
      const bool fixedTitle = _content == "Main" || _content == "Quit";
      if (!fixedTitle)
        if (eng::Transform* t = set.transform().Find("Text"))
          if (auto* text = t->gameObject().GetComponent<eng::Text>()) text->SetText(_content);
      ShowChild(set, "Text", !fixedTitle);
      ShowChild(set, "Main", _content == "Main");
      ShowChild(set, "Quit", _content == "Quit");
    }
  }
  m->MSGCallback_Function = std::move(_func);
}

// Empty handles are dropped from the end first, so back() is a live popup when it is dereferenced
// below.
void Message_Manager::Close_Message() {
  while (!Message_List.empty() && !Message_List.back()) Message_List.pop_back();
  if (Message_List.empty()) return;
  if (Message* m = Message_List.back()->GetComponent<Message>()) {
    m->Click_No();
  } else {
    Remove(*Message_List.back());
  }
}

bool Message_Manager::HasOpen() const {
  for (const auto& popup : Message_List)
    if (popup) return true;
  return false;
}

bool Message_Manager::Close_Open() {
  if (!HasOpen()) return false;
  Close_Message();
  return true;
}

// The list is emptied before the popups are destroyed, and their callbacks go with them unrun. The
// window is hidden without a check, since no entry can remain.
void Message_Manager::Close_All() {
  auto open = std::move(Message_List);
  Message_List.clear();
  for (auto& popup : open)
    if (eng::GameObject* p = popup.Get()) eng::Destroy(p);
  Show(_Window, false);
}

void Message_Manager::Hide_Window() {
  std::erase_if(Message_List, [](const eng::Handle<eng::GameObject>& h) { return !h; });
  if (Message_List.empty()) Show(_Window, false);
}

// The entry leaves the list before Hide_Window() looks at it, so this popup no longer counts as
// open. With A and B listed, removing B keeps the window for A; removing A then hides it.
void Message_Manager::Remove(eng::GameObject& popup) {
  std::erase_if(Message_List, [&](const eng::Handle<eng::GameObject>& h) { return !h || h.Get() == &popup; });
  Hide_Window();
  eng::Destroy(&popup);
}

void Message::Click_Yes() {
  PlaySound("Click");
  // The callback runs while the popup is still listed: it may open another or change scene.
  Run_PopupCallback();
  if (Message_Manager* mm = Message_Manager::In()) {
    mm->Remove(gameObject());
  } else {
    eng::Destroy(&gameObject());
  }
}

// The callback is not run; it is dropped together with the popup.
void Message::Click_No() {
  PlaySound("Cancel");
  if (Message_Manager* mm = Message_Manager::In()) {
    mm->Remove(gameObject());
  } else {
    eng::Destroy(&gameObject());
  }
}

// The callback is moved to a local before it runs, so a second call finds none and does nothing,
// and the function outlives the member if the callback replaces it. The explicit nullptr is needed
// because a moved-from std::function has no guaranteed state.
void Message::Run_PopupCallback() {
  if (!MSGCallback_Function) return;
  auto fn = std::move(MSGCallback_Function);
  MSGCallback_Function = nullptr;
  fn();
}

}  // namespace Brindle
