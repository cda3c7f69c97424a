/*
 * Translates the game's own achievement and leaderboard names into service identifiers and
 * forwards requests to the GameServices client. Awake activates the client and points its two
 * screen callbacks at a ServicesScreen on the same object, so a show request goes out to the
 * client and comes back to that screen. Names that are not listed are dropped silently.
 */
#include "game/services/GooglePlay_Manager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/GameServices.h"
#include "game/services/ServicesScreen.h"

void ReadField(const nlohmann::json& j, GoogleID_Class& out, eng::LoadContext& ctx) {
  // Reading is strict about unknown keys but not about absent ones: an entry holding only "_Name"
  // keeps the default _ID.
  if (!j.is_object()) throw eng::FieldError("expected {\"_Name\": text, \"_ID\": text}, got " + j.dump());
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "_Name") {
      eng::ReadField(it.value(), out._Name, ctx);
    } else if (it.key() == "_ID") {
      eng::ReadField(it.value(), out._ID, ctx);
    } else {
      throw eng::FieldError("unknown key \"" + it.key() + "\" in an identifier entry");
    }
  }
}

GL_REFLECT(GooglePlay_Manager) {
  r.Field("AchieveID_List", &GooglePlay_Manager::AchieveID_List);
  r.Field("LeaderboardID_List", &GooglePlay_Manager::LeaderboardID_List);
  r.Op("Login", &GooglePlay_Manager::Login);
  r.Op("Logout", &GooglePlay_Manager::Logout);
  r.Op("Show_Achievement", &GooglePlay_Manager::Show_Achievement);
  r.Op("Show_Leaderboard", &GooglePlay_Manager::Show_Leaderboard);
  r.Op("Post_Achievement", &GooglePlay_Manager::Post_Achievement);
}

GL_REFLECT(MyGoogleAchieve_Manager) { r.Op("FirstGoldLeaf", &MyGoogleAchieve_Manager::FirstGoldLeaf); }

void GooglePlay_Manager::Awake() {
  eng::GameServices& client = eng::GameServices::Get();
  client.SetDebugLog(true);
  client.Activate();
  // The client's screens are drawn by us, inside the game.
  ServicesScreen* screen = gameObject().GetComponent<ServicesScreen>();
  // An existing screen on the object is reused, so it carries at most the one added here.
  if (!screen) screen = gameObject().AddComponent<ServicesScreen>();
  // The callbacks are stored in the client and may be called after the screen is gone; the handle
  // lets them notice that and do nothing.
  eng::Handle<ServicesScreen> hs(screen);
  client.showAchievements = [hs] {
    if (hs) hs->ShowAchievements();
  };
  client.showLeaderboard = [hs](const std::string& id) {
    if (hs) hs->ShowLeaderboard(id);
  };
}

const GoogleID_Class* GooglePlay_Manager::Lookup(const std::vector<GoogleID_Class>& list, const std::string& name) {
  // The match is exact and the first entry wins. The pointer leads into the list, so it must not
  // be kept across changes to it.
  for (const auto& e : list)
    if (e._Name == name) return &e;
  return nullptr;
}

void GooglePlay_Manager::Login() {
  eng::GameServices& client = eng::GameServices::Get();
  if (client.IsAuthenticated()) return;
  client.Authenticate([](bool success) {
    if (success) eng::Log::Info("Google Login");
  });
}

bool GooglePlay_Manager::IsLogin() const { return eng::GameServices::Get().IsAuthenticated(); }

void GooglePlay_Manager::Logout() { eng::GameServices::Get().SignOut(); }

void GooglePlay_Manager::Show_Achievement() { eng::GameServices::Get().ShowAchievementsUI(); }

void GooglePlay_Manager::Post_Achievement(const std::string& _name) {
  const GoogleID_Class* entry = Lookup(AchieveID_List, _name);
  if (!entry) return;
  // The callback may run later, so it captures its own copy of the identifier instead of relying
  // on the list entry.
  const std::string id = entry->_ID;
  // Progress is reported as 100 percent at once. The identifier is logged whatever the result.
  eng::GameServices::Get().ReportProgress(id, 100.0, [id](bool) { eng::Log::Info(id); });
}

void GooglePlay_Manager::Show_Leaderboard(const std::string& _name) {
  if (const GoogleID_Class* entry = Lookup(LeaderboardID_List, _name))
    eng::GameServices::Get().ShowLeaderboardUI(entry->_ID);
}

// ServicesScreen formats scores with Millis2Time, so the value has to be in milliseconds.
void GooglePlay_Manager::Post_Leaderboard(const std::string& _name, std::int64_t _value) {
  if (const GoogleID_Class* entry = Lookup(LeaderboardID_List, _name))
    eng::GameServices::Get().ReportScore(_value, entry->_ID, [](bool) {});
}

void MyGoogleAchieve_Manager::FirstGoldLeaf() {
  // This name must be listed in AchieveID_List, or nothing is posted.
  if (GooglePlay_Manager* g = GooglePlay_Manager::In()) g->Post_Achievement("FirstGoldLeaf");
}
