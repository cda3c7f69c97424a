// The game-services screens, drawn inside the game: the achievements list (unlocked ones with
// their time) and one leaderboard (best, that is lowest, times first).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class ServicesScreen : public eng::Component {
 public:
  static constexpr int kRows = 8;

  void ShowAchievements();
  void ShowLeaderboard(const std::string& leaderboardId);
  void Close();
  bool IsOpen() const;
  const std::string& Title() const { return title_; }
  // The rows shown now, top to bottom.
  const std::vector<std::string>& Rows() const { return rows_; }

 private:
  void Build();
  void Show(std::string title, std::vector<std::string> rows);
  eng::Handle<eng::GameObject> root_;
  eng::Handle<eng::Text> titleText_;
  std::vector<eng::Handle<eng::Text>> rowTexts_;
  std::string title_;
  std::vector<std::string> rows_;
};
