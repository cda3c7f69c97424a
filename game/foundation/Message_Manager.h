// Modal popups made from a template: informing ones, and questions whose yes answer runs a
// callback. Each popup carries a Message that handles its buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/foundation/Singleton.h"

namespace eng {
class Text;
}

namespace Brindle {

class Message_Manager : public Singleton<Message_Manager> {
 public:
  using CallbackFunction = std::function<void()>;

  eng::Handle<eng::GameObject> _Window;  // holds the popups; hidden when none is open
  eng::Prefab Message_Prefab;
  std::vector<eng::Handle<eng::GameObject>> Message_List;  // open popups, oldest first

  void Awake() override;
  // Opens a popup; with a callback it asks yes or no.
  void Create_Message(const std::string& _content, CallbackFunction _func);
  void Create_Info(const std::string& _content) { Create_Message(_content, nullptr); }
  // Closes the newest popup as its no button would.
  void Close_Message();
  // Whether any popup is open.
  bool HasOpen() const;
  // The back key's answer: closes the newest open popup as its no button would; false when
  // none is open.
  bool Close_Open();
  // Takes every open popup away without answering it: a question asked in a scene that is
  // being left must not outlive it (its answer would act on the scene that follows).
  void Close_All();
  void Hide_Window();
  void Remove(eng::GameObject& popup);
};

class Message : public eng::Component {
 public:
  std::string STATE = "Message";
  eng::Handle<eng::Text> Content_Text;
  eng::Handle<eng::GameObject> Message_Set;
  eng::Handle<eng::GameObject> Select_Set;
  eng::Handle<eng::GameObject> SelectText_Set;
  Message_Manager::CallbackFunction MSGCallback_Function;

  void Click_Yes();
  void Click_No();
  void Set_MSGCallback(Message_Manager::CallbackFunction fn) { MSGCallback_Function = std::move(fn); }
  void Run_PopupCallback();
};

}  // namespace Brindle
