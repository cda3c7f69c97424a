// The game-services screens, drawn inside the game as the platform would draw its own: the
// achievements (each with its name, what it asks and how far the player is) and one
// leaderboard (the level's name, the player's best and rank, then the best times). Like the
// platform's screens they sit over the game and take the back key while they are open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// How an achievement reads to a player.
struct AchievementInfo {
  const char* name;         // the game's name, as posted
  const char* title;        // shown in bold
  const char* description;  // one line: what it asks
  std::int64_t target;      // progress counts up to this
};
// Every achievement the game posts, in the order the screen lists them.
const std::vector<AchievementInfo>& AchievementCatalogue();

class ServicesScreen : public eng::Component {
 public:
  static constexpr int kRows = 6;
  // Where the screen's progress counts come from (the player's counters): the game sets it.
  using ProgressSource = std::function<std::int64_t(const std::string& achievementName)>;
  static void SetProgressSource(ProgressSource source);

  // One row as shown: its texts and whether it reads as earned.
  struct Row {
    std::string title, detail, value;
    bool earned = false;
  };

  void ShowAchievements();
  void ShowLeaderboard(const std::string& leaderboardId);
  // "1_2" reads "Level 1-2", "1_Boss" reads "Stage 1 Boss".
  static std::string LevelTitle(const std::string& stageLevel);
  void Close();
  bool IsOpen() const;
  // The open screen, if any, closes: the back key goes here first. True when one was open.
  static bool CloseOpen();
  const std::string& Title() const { return title_; }
  const std::string& Subtitle() const { return subtitle_; }
  const std::vector<Row>& Rows() const { return rows_; }

 private:
  struct RowView {
    eng::Handle<eng::GameObject> root;
    eng::Handle<eng::Image> badge;
    eng::Handle<eng::Text> title, detail, value;
  };
  void Build();
  void Show(std::string title, std::string subtitle, std::vector<Row> rows);
  eng::Handle<eng::GameObject> root_;
  eng::Handle<eng::Text> titleText_, subtitleText_;
  std::vector<RowView> rowViews_;
  std::string title_, subtitle_;
  std::vector<Row> rows_;
};
