// The game's front for the game-services client: sign-in, achievements by the game's own
// names, clear times posted per level, and the client's screens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/Singleton.h"

class GoogleID_Class {
 public:
  std::string _Name = "Name";  // the game's name
  std::string _ID = "ID";      // the service's identifier
};

class GooglePlay_Manager : public Singleton<GooglePlay_Manager> {
 public:
  std::vector<GoogleID_Class> AchieveID_List;
  std::vector<GoogleID_Class> LeaderboardID_List;

  void Awake() override;

  void Login();
  bool IsLogin() const;
  void Logout();
  void Show_Achievement();
  void Post_Achievement(const std::string& _name);
  void Show_Leaderboard(const std::string& _name);
  void Post_Leaderboard(const std::string& _name, std::int64_t _value);

  // The identifier configured for a name; nothing when the name is not listed.
  static const GoogleID_Class* Lookup(const std::vector<GoogleID_Class>& list, const std::string& name);
};

class MyGoogleAchieve_Manager : public Singleton<MyGoogleAchieve_Manager> {
 public:
  void FirstGoldLeaf();
};

// Scene data: {"_Name": "...", "_ID": "..."}.
void ReadField(const nlohmann::json& j, GoogleID_Class& out, eng::LoadContext& ctx);
