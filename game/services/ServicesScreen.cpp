/*
 * Shows two lists, achievements and one leaderboard's times, on a single reusable panel.
 * ShowAchievements and ShowLeaderboard turn the service client's records into rows and pass them
 * to Show, which has Build create the object tree on first use, then fills it and makes it
 * visible. Close only hides that tree, so the next Show reuses it. Each built screen also enters
 * itself in a static list, which CloseOpen searches for one that is open.
 */
#include "game/services/ServicesScreen.h"

#include <algorithm>

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Ui.h"
#include "game/foundation/TimeText.h"
#include "game/services/GooglePlay_Manager.h"

// Both buttons in Build name this operation by its string, so the two must stay the same.
GL_REFLECT(ServicesScreen) { r.Op("Close", &ServicesScreen::Close); }

// The first field is the key for both the identifier lookup and the progress source. The six
// entries fill all kRows rows; a seventh would count in the subtitle but get no row.
const std::vector<AchievementInfo>& AchievementCatalogue() {
  static const std::vector<AchievementInfo> list = {
      {"1BossClear", "Cat Nap", "Beat the big cat at the end of stage 1.", 1},
      {"1BossNoDeathClear", "Not a Scratch", "Beat the big cat without being knocked down.", 1},
      {"2BossClear", "Calm Waters", "Beat the tentacle boss at the end of stage 2.", 1},
      {"1000Death", "Never Give Up", "Get knocked down 1,000 times and keep going.", 1000},
      {"100000Jump", "Spring in Her Step", "Jump 100,000 times.", 100000},
      {"FirstGoldLeaf", "Golden Find", "Find a gold leaf hidden in a level.", 1},
  };
  return list;
}

namespace {

// One source shared by every screen. It is empty until SetProgressSource runs, and counts then
// read as 0.
ServicesScreen::ProgressSource& Progress() {
  static ServicesScreen::ProgressSource source;
  return source;
}

// Handles rather than pointers: one whose screen is gone tests false, and CloseOpen drops it.
std::vector<eng::Handle<ServicesScreen>>& Screens() {
  static std::vector<eng::Handle<ServicesScreen>> list;
  return list;
}

const eng::Color kInk{0.24f, 0.16f, 0.10f, 1};
const eng::Color kFaded{0.24f, 0.16f, 0.10f, 0.55f};

// With the default anchors, `pos` is measured from the parent's centre and `size` is the real
// size. With anchors {0, 0} to {1, 1}, `size` is added to the parent's, so zero fills it.
eng::GameObject* Rect(eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      eng::Vec2 anchorMin = {0.5f, 0.5f}, eng::Vec2 anchorMax = {0.5f, 0.5f}) {
  eng::GameObject* g = eng::CreateObject(name, &parent->transform());
  auto* rt = g->AddComponent<eng::RectTransform>();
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
  t->SetColor(kInk);
  t->SetRaycastTarget(false);
  return t;
}

// The reverse of Lookup: identifier to name, first match wins. An unlisted identifier comes back
// unchanged, so the title still has something to show.
std::string NameOf(const std::vector<GoogleID_Class>& list, const std::string& id) {
  for (const auto& e : list)
    if (e._ID == id) return e._Name;
  return id;
}

// 1234567 -> "1,234,567", as counts read in the descriptions.
std::string Grouped(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 1234567 before i = 1 (six
    // left) and i = 4 (three left). The i > 0 test keeps "123" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace

void ServicesScreen::SetProgressSource(ProgressSource source) { Progress() = std::move(source); }

// Splits at the first underscore only, so "1_2_3" reads "Level 1-2_3"; without one the whole text
// follows "Level ".
std::string ServicesScreen::LevelTitle(const std::string& stageLevel) {
  const auto cut = stageLevel.find('_');
  if (cut == std::string::npos) return "Level " + stageLevel;
  const std::string stage = stageLevel.substr(0, cut), level = stageLevel.substr(cut + 1);
  if (level == "Boss") return "Stage " + stage + " Boss";
  return "Level " + stage + "-" + level;
}

// Runs in full only while there is no root. Show calls it every time and relies on the handles it
// fills.
void ServicesScreen::Build() {
  if (root_) return;
  eng::GameObject* root = eng::CreateObject("[Services Screen]", &gameObject().transform());
  // Over every scene's windows and under the popups (800) and the loading curtain (900), so a
  // question asked while a screen is open is never hidden behind it.
  root->AddComponent<eng::Canvas>()->SetSortOrder(750);
  root_ = root;
  Screens().emplace_back(this);

  // Tapping the dimmed screen around the panel closes it, as does the close button.
  eng::GameObject* dim = Rect(root, "Dim", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  dim->AddComponent<eng::Image>()->SetColor({0, 0, 0, 0.6f});
  dim->AddComponent<eng::Button>()->onClick.Add(gameObject(), "Close");

  eng::GameObject* panel = Rect(root, "Panel", {0, 0}, {1040, 820});
  auto* panelImage = panel->AddComponent<eng::Image>();
  panelImage->SetSprite("art/ui/popup/panel");
  panelImage->SetColor({1, 0.97f, 0.9f, 1});
  titleText_ = Label(panel, "Title", {0, 340}, {800, 70}, 50, eng::TextAlign::MiddleCenter);
  titleText_->SetBold(true);
  subtitleText_ = Label(panel, "Subtitle", {0, 285}, {860, 44}, 30, eng::TextAlign::MiddleCenter);
  // Views left from an earlier root would point at objects that are gone, and Show would fill
  // those first.
  rowViews_.clear();
  for (int i = 0; i < kRows; ++i) {
    // Row centres run from 200 down to -290 in steps of 98; with rows 88 high that leaves a gap of
    // 10.
    const float y = 200.0f - 98.0f * static_cast<float>(i);
    eng::GameObject* row = Rect(panel, "Row " + std::to_string(i + 1), {0, y}, {900, 88});
    RowView v;
    v.root = row;
    v.badge = Rect(row, "Badge", {-405, 0}, {64, 64})->AddComponent<eng::Image>();
    v.badge->SetRaycastTarget(false);
    v.title = Label(row, "Title", {-40, 18}, {660, 44}, 32, eng::TextAlign::MiddleLeft);
    v.title->SetBold(true);
    v.detail = Label(row, "Detail", {-40, -22}, {660, 36}, 24, eng::TextAlign::MiddleLeft);
    v.value = Label(row, "Value", {345, 0}, {210, 60}, 30, eng::TextAlign::MiddleRight);
    rowViews_.push_back(v);
  }

  eng::GameObject* close = Rect(panel, "Close", {470, 360}, {100, 108});
  close->AddComponent<eng::Image>()->SetSprite("art/ui/buttons/close");
  close->AddComponent<eng::Button>()->onClick.Add(gameObject(), "Close");
  // Stays hidden until Show has filled in the texts.
  root->SetActive(false);
}

// Keeps its own copy of what is shown, which Title, Subtitle and Rows return, even after Close.
void ServicesScreen::Show(std::string title, std::string subtitle, std::vector<Row> rows) {
  Build();
  title_ = std::move(title);
  subtitle_ = std::move(subtitle);
  rows_ = std::move(rows);
  titleText_->SetText(title_);
  subtitleText_->SetText(subtitle_);
  for (size_t i = 0; i < rowViews_.size(); ++i) {
    RowView& v = rowViews_[i];
    // Spare views are hidden, so a short list leaves no old rows behind. Rows beyond the last view
    // stay in rows_ but are not drawn.
    const bool used = i < rows_.size();
    v.root->SetActive(used);
    if (!used) continue;
    const Row& r = rows_[i];
    v.title->SetText(r.title);
    v.detail->SetText(r.detail);
    v.value->SetText(r.value);
    // Earned rows are in full ink with the medal; rows still to get are faded under a lock.
    const eng::Color ink = r.earned ? kInk : kFaded;
    v.title->SetColor(ink);
    v.detail->SetColor(ink);
    v.value->SetColor(ink);
    v.badge->SetSprite(r.earned ? "art/menu/icons/medal_gold" : "art/menu/icons/achieve");
    v.badge->SetColor(r.earned ? eng::Color{1, 1, 1, 1} : eng::Color{1, 1, 1, 0.35f});
  }
  root_->SetActive(true);
}

// Without a manager on this object, or with a name it does not list, there is no record: the row
// reads as locked but still shows its progress.
void ServicesScreen::ShowAchievements() {
  const GooglePlay_Manager* front = gameObject().GetComponent<GooglePlay_Manager>();
  const eng::GameServices& client = eng::GameServices::Get();
  std::vector<Row> rows;
  for (const AchievementInfo& a : AchievementCatalogue()) {
    const GoogleID_Class* entry = front ? GooglePlay_Manager::Lookup(front->AchieveID_List, a.name) : nullptr;
    const auto rec = entry ? client.Achievement(entry->_ID) : std::nullopt;
    Row row;
    row.title = a.title;
    row.detail = a.description;
    // A record alone is not enough; it must also carry an unlock time.
    row.earned = rec && !rec->unlockedAt.empty();
    std::int64_t done = Progress() ? Progress()(a.name) : 0;
    // An earned row shows its full target even if the game's own counter is behind. The clamp then
    // keeps a count of 1,200 out of 1,000 at "1,000 / 1,000", though the row stays faded until the
    // service has it unlocked.
    if (row.earned) done = a.target;
    done = std::clamp<std::int64_t>(done, 0, a.target);
    // A one-step achievement reads as its state; a count reads as how far along it is.
    if (a.target == 1)
      row.value = row.earned ? "Unlocked" : "Locked";
    else
      row.value = Grouped(done) + " / " + Grouped(a.target);
    // Earned implies a record, so `rec` can be read here. Only the first ten characters are kept,
    // the length of a year-month-day date.
    if (row.earned) row.detail += "  (" + rec->unlockedAt.substr(0, 10) + ")";
    rows.push_back(std::move(row));
  }
  // Counted before the rows are moved into Show.
  int earned = 0;
  for (const Row& r : rows) earned += r.earned ? 1 : 0;
  std::string subtitle = std::to_string(earned) + " of " + std::to_string(rows.size()) + " unlocked";
  if (!client.IsAuthenticated()) subtitle += " - sign in to keep them";
  Show("Achievements", std::move(subtitle), std::move(rows));
}

void ServicesScreen::ShowLeaderboard(const std::string& leaderboardId) {
  const GooglePlay_Manager* front = gameObject().GetComponent<GooglePlay_Manager>();
  const std::string name = front ? NameOf(front->LeaderboardID_List, leaderboardId) : leaderboardId;
  const std::vector<eng::ScoreRecord> scores = eng::GameServices::Get().Scores(leaderboardId);
  std::vector<Row> rows;
  for (const auto& s : scores) {
    // Only the list is cut to kRows; the subtitle still counts every score, so nine times give six
    // rows and "rank 1 of 9 times".
    if (static_cast<int>(rows.size()) >= kRows) break;
    Row row;
    // The size is read before this row is added, so the first row is numbered 1; the "Best" test
    // below relies on the same order.
    row.title = std::to_string(rows.size() + 1) + ".   " + TimeText::Millis2Time(s.value);
    row.detail = s.postedAt;
    row.value = rows.empty() ? "Best" : "";
    // Every posted time gets the full ink and the medal.
    row.earned = true;
    rows.push_back(std::move(row));
  }
  // The service keeps the player's own times, best first, so the player's rank is first place.
  const std::string subtitle =
      scores.empty() ? "No times yet: clear the level to set one"
                     : "Your best " + TimeText::Millis2Time(scores.front().value) + "  -  rank 1 of " +
                           std::to_string(scores.size()) + (scores.size() == 1 ? " time" : " times");
  Show(LevelTitle(name), subtitle, std::move(rows));
}

// Does nothing before the first Show or when already hidden.
void ServicesScreen::Close() {
  if (root_) root_->SetActive(false);
}

// Also false while a parent object is inactive, even if the root itself was left on.
bool ServicesScreen::IsOpen() const { return root_ && root_->ActiveInHierarchy(); }

// Drops the handles of destroyed screens first, because the loop calls through each one. It closes
// one screen per call, so a second open screen would take another press.
bool ServicesScreen::CloseOpen() {
  std::erase_if(Screens(), [](const eng::Handle<ServicesScreen>& h) { return !h; });
  for (const auto& h : Screens())
    if (h->IsOpen()) {
      h->Close();
      return true;
    }
  return false;
}
