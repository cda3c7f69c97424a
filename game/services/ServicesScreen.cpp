/*
 * Draws the achievement and leaderboard lists as a popup inside the game. ShowAchievements and
 * ShowLeaderboard turn the client's records into lines of text and hand them to Show, which builds
 * the popup on first use, fills a fixed set of row labels and reveals it. Close only hides the
 * objects, so later calls reuse them.
 */
#include "game/services/ServicesScreen.h"

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Ui.h"
#include "game/foundation/TimeText.h"
#include "game/services/GooglePlay_Manager.h"

// The popup's buttons call Close by this name, so the name here and in Build must change together.
GL_REFLECT(ServicesScreen) { r.Op("Close", &ServicesScreen::Close); }

namespace {

eng::GameObject* Rect(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      eng::Vec2 anchorMin = {0.5f, 0.5f}, eng::Vec2 anchorMax = {0.5f, 0.5f}) {
  eng::GameObject* g = eng::CreateObject(name, &parent->transform());
  auto* rt = g->AddComponent<eng::RectTransform>();
  // Size and position are relative to the anchors. By default both sit at the parent's centre, so
  // size is the real size; anchors {0, 0} and {1, 1} with size 0 fill the parent.
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return g;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size, float fontSize,
                 eng::TextAlign align) {
  auto* t = Rect(parent, name, pos, size)->AddComponent<eng::Text>();
  t->SetFontSize(fontSize);
  t->SetAlignment(align);
  t->SetColor({0.24f, 0.16f, 0.10f, 1});
  // Labels let taps through, so text does not block a button beneath it.
  t->SetRaycastTarget(false);
  return t;
}

// The game's name for an identifier, so players read "1BossClear" and not a service id.
std::string NameOf(const std::vector<GoogleID_Class>& list, const std::string& id) {
  // An identifier that is not configured is shown as it is.
  for (const auto& e : list)
    if (e._ID == id) return e._Name;
  return id;
}

}  // namespace

void ServicesScreen::Build() {
  // The objects are built once; a second build would leave two popups under this object.
  if (root_) return;
  eng::GameObject* root = eng::CreateObject("[Services Screen]", &gameObject().transform());
  root->AddComponent<eng::Canvas>()->SetSortOrder(1000);
  root_ = root;

  // Tapping the dimmed screen around the panel closes it, as does the close button.
  eng::GameObject* dim = Rect(root, "Dim", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  dim->AddComponent<eng::Image>()->SetColor({0, 0, 0, 0.6f});
  dim->AddComponent<eng::Button>()->onClick.Add(gameObject(), "Close");

  eng::GameObject* panel = Rect(root, "Panel", {0, 0}, {900, 700});
  auto* panelImage = panel->AddComponent<eng::Image>();
  panelImage->SetSprite("art/ui/popup/panel");
  panelImage->SetColor({1, 0.97f, 0.9f, 1});
  titleText_ = Label(panel, "Title", {0, 280}, {800, 80}, 48, eng::TextAlign::MiddleCenter);
  titleText_->SetBold(true);
  rowTexts_.clear();
  // Rows run downwards in steps of 62: the first at y 190, the second at 128. At a height of 56
  // that leaves a gap of 6.
  for (int i = 0; i < kRows; ++i)
    rowTexts_.emplace_back(Label(panel, "Row " + std::to_string(i + 1), {0, 190.0f - 62.0f * static_cast<float>(i)},
                                 {760, 56}, 32, eng::TextAlign::MiddleLeft));

  eng::GameObject* close = Rect(panel, "Close", {400, 300}, {90, 90});
  close->AddComponent<eng::Image>()->SetSprite("art/ui/buttons/close");
  close->AddComponent<eng::Button>()->onClick.Add(gameObject(), "Close");
  // The popup starts hidden and appears only once Show has filled it.
  root->SetActive(false);
}

void ServicesScreen::Show(std::string title, std::vector<std::string> rows) {
  // This has to come first: the title and row labels do not exist before the first build.
  Build();
  title_ = std::move(title);
  rows_ = std::move(rows);
  titleText_->SetText(title_);
  // Labels without a row are emptied so that text from a longer earlier list does not remain. Rows
  // beyond kRows are not displayed.
  for (int i = 0; i < kRows; ++i)
    rowTexts_[static_cast<size_t>(i)]->SetText(i < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(i)] : "");
  root_->SetActive(true);
}

void ServicesScreen::ShowAchievements() {
  // The manager that adds this screen sits on the same object. Without one, the client's own
  // records are listed by identifier.
  const GooglePlay_Manager* front = gameObject().GetComponent<GooglePlay_Manager>();
  const eng::GameServices& client = eng::GameServices::Get();
  std::vector<std::string> rows;
  if (front) {
    // Every configured achievement, unlocked or not, in the configured order.
    for (const auto& e : front->AchieveID_List) {
      auto rec = client.Achievement(e._ID);
      // A record without an unlock time counts as locked, so it gets the hollow star and no time.
      const bool unlocked = rec && !rec->unlockedAt.empty();
      rows.push_back((unlocked ? "\u2605 " : "\u2606 ") + e._Name + (unlocked ? "   " + rec->unlockedAt : ""));
    }
  } else {
    for (const auto& rec : client.Achievements()) rows.push_back(rec.id + "   " + rec.unlockedAt);
  }
  // Placed in front, the notice takes the first label and cannot fall off the end of a long list;
  // the other rows move down by one.
  if (!client.IsAuthenticated()) rows.insert(rows.begin(), "Not signed in");
  Show("Achievements", std::move(rows));
}

void ServicesScreen::ShowLeaderboard(const std::string& leaderboardId) {
  const GooglePlay_Manager* front = gameObject().GetComponent<GooglePlay_Manager>();
  const std::string name = front ? NameOf(front->LeaderboardID_List, leaderboardId) : leaderboardId;
  std::vector<std::string> rows;
  int rank = 0;
  for (const auto& s : eng::GameServices::Get().Scores(leaderboardId)) {
    // Rank goes up before the test, so numbering starts at 1 and the loop ends after kRows scores.
    // They keep the order in which the client returns them.
    if (++rank > kRows) break;
    rows.push_back(std::to_string(rank) + ".  " + TimeText::Millis2Time(s.value) + "   " + s.postedAt);
  }
  if (rows.empty()) rows.push_back("No times yet");
  Show("Level " + name, std::move(rows));
}

void ServicesScreen::Close() {
  if (root_) root_->SetActive(false);
}

// False before the first Show too, since no root exists yet.
bool ServicesScreen::IsOpen() const { return root_ && root_->ActiveSelf(); }
