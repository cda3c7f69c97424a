// The HUD of a level scene: running and best time, gold leaf mark, jump button, flash,
// pause menu, game-over window, boss banners and the clear window with its medal reveal.
//
// Scene fields: "Jump_Btn", "Blink_Screen", "Time_Text", "TimeBest_Text", "GoldLeaf",
// "GameOver_Window", "Clear_Window", "Clear_Box", "Menu_Window", "Warning_Window", "Top_Set".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/foundation/Singleton.h"

class PlayUI_Manager : public SingletonOnce<PlayUI_Manager> {
 public:
  eng::Handle<eng::GameObject> Jump_Btn;  // hidden on the first frame, shown when play begins
  eng::Handle<eng::GameObject> Blink_Screen;
  eng::Handle<eng::Text> Time_Text;
  eng::Handle<eng::Text> TimeBest_Text;
  eng::Handle<eng::GameObject> GoldLeaf;         // animation states "Idle" (taken), "Empty"
  eng::Handle<eng::GameObject> GameOver_Window;  // with a CanvasGroup
  eng::Handle<eng::GameObject> Clear_Window;     // with a StageInfo and a child "Clear_Btn"
  eng::Handle<eng::GameObject> Clear_Box;        // with a RectTransform and a child "New_TEXT"
  eng::Handle<eng::GameObject> Menu_Window;      // with a RectTransform
  eng::Handle<eng::GameObject> Warning_Window;   // children "Warning_Box" and "Boss_Box"
  eng::Handle<eng::GameObject> Top_Set;          // with a CanvasGroup
  eng::Handle<eng::Text> Coin_Text;              // coins taken in this run
  eng::Handle<eng::Text> ClearCoin_Text;         // the clear window's count of them, in "ClearCoin_Set"

  // Seconds the clear window's time takes to count in.
  static constexpr float kClearTimeCount = 1.5f;
  // Seconds the clear window's coins take to count up.
  static constexpr float kCoinCount = 0.6f;

  void Start() override;
  void Update() override;

  void Update_Time(float _time);
  void Update_Coin(int _coins);
  // "{0:00}:{1:00}:{2:00}" of seconds; the empty text when `_timeString` is no number.
  static std::string String2Time(const std::string& _timeString);
  static std::string Float2Time(float _timeFloat);
  void Update_GoldLeafUI(bool _on);
  // Jump request when fewer than two jumps are used; every press counts a jump.
  void Click_Jump();
  void Blink(float _time, int _count);
  // The same blink in a colour of its own: a checkpoint's must not read as a hit's.
  void Blink_Tinted(float _time, int _count, eng::Color _tint);
  void Warning(float _time);
  void Active_GameOver();
  void Active_Menu(bool _on);
  void Click_Re();
  void Click_Main();
  void Go_Main();
  void Click_Clear();
  void Show_ClearInfo();
  void Trigger_Warning(const std::string& _stage);
  void Trigger_BossIn(const std::string& _stage);

  eng::Routine Blink_CRT(float _time, int _count);
  eng::Routine Warning_CRT(float _time);
  eng::Routine Clear_CRT();
  eng::Routine BossIn_CRT();

 private:
  std::optional<eng::Color> blinkColour_;
  void ShowMenuDim(bool on);
  static bool Leaving();
  static bool LeavingOrDone();

  // What the clear window shows and reveals, read once when it opens.
  struct ClearReveal {
    std::string levelKey;
    float shownBest = 9999;  // the best before this clear, then the new one
    float playTime = 0;
    int bronze = 0, silver = 0, gold = 0;
    int coins = 0;
    eng::Handle<eng::GameObject> GoldLeaf_BG, GoldLeaf, Clear_Gold, Clear_Silver, Clear_Bronze;
    eng::Handle<eng::Text> ClearTime_Text, ClearTime_Gold, ClearTime_Silver, ClearTime_Bronze;
    bool NewRecord() const { return shownBest > playTime; }
  };
  // The steps of the clear window, in the order Clear_CRT takes them.
  ClearReveal ReadClearResult() const;
  void OpenClearWindow(const ClearReveal& r);
  void DropClearPanel(const ClearReveal& r);
  void CountInClearTime(const ClearReveal& r);
  void ShowNewRecord(ClearReveal& r);
  // The medal marks the new best earns that are not shown yet, bronze first.
  std::vector<eng::Handle<eng::GameObject>> MedalsToEarn(const ClearReveal& r) const;
  void EarnMedal(const ClearReveal& r, eng::GameObject& mark);
  bool PopInGoldLeaf(const ClearReveal& r);
  bool CountUpCoins(const ClearReveal& r);
  void ShowClearButton();
};
