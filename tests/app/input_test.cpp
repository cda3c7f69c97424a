// Input files (parsing and timed playing) and SDL events turned into engine input.
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/app/SdlInput.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Ui.h"

namespace {
using eng::InputAction;
using Kind = eng::InputAction::Kind;

// The nine script lines hold seven actions, because the comment and the blank line give none. The
// times are out of order and two actions share 0.5 s, so the checks below cover both the sort and
// its stability.
TEST(InputScript, ReadsEveryActionInTimeOrder) {
  const auto s = eng::ParseInputScript(
      "# warm up\n"
      "\n"
      "2.0 click HUD/Pause Btn\n"
      "0.5 jump\n"
      "  1 tap 800 450\n"
      "0.5 back\n"
      "3 down 10 20\n3 move 15.5 20\n3 up 20 20\n",
      "play.txt");
  ASSERT_TRUE(s.Ok()) << s.error;
  // Stops the test here on a wrong count, since the checks below index straight into the list.
  ASSERT_EQ(s.actions.size(), 7u);
  // Sorted by time; within a time the file's order stays.
  EXPECT_EQ(s.actions[0].kind, Kind::Jump);
  EXPECT_EQ(s.actions[1].kind, Kind::Back);
  EXPECT_EQ(s.actions[2].kind, Kind::Tap);
  EXPECT_EQ(s.actions[2].point, (eng::Vec2{800, 450}));
  EXPECT_EQ(s.actions[3].kind, Kind::Click);
  EXPECT_EQ(s.actions[3].path, "HUD/Pause Btn") << "a path runs to the end of the line";
  EXPECT_EQ(s.actions[3].line, 3);
  // Index 5 is the move: down, move and up share time 3, so only a stable sort keeps the drag in a
  // usable order.
  EXPECT_EQ(s.actions[5].point, (eng::Vec2{15.5f, 20}));
  EXPECT_EQ(s.actions[6].kind, Kind::Up);
}

TEST(InputScript, ErrorsGiveTheFileAndLine) {
  // Pairs a script with the exact error text, prefixed by the file name passed in and a line
  // counted from 1. The third case fails on its second line, so it reports in.txt:2. In the last
  // case the blanks after click do not count as a path.
  const std::pair<const char*, const char*> cases[] = {
      {"soon jump", "in.txt:1: expected a time in seconds (0 or more), got \"soon\""},
      {"-1 jump", "in.txt:1: expected a time in seconds (0 or more), got \"-1\""},
      {"# ok\n1", "in.txt:2: expected an action after the time"},
      {"1 jmup", "in.txt:1: unknown action \"jmup\" (jump, back, tap, down, move, up, click, scene)"},
      {"1 jump high", "in.txt:1: jump takes nothing after it"},
      {"1 tap 800", "in.txt:1: tap needs a canvas point: X Y (0..1600 and 0..900, y down)"},
      {"1 tap x y", "in.txt:1: tap needs a canvas point: X Y (0..1600 and 0..900, y down)"},
      {"1 click   ", "in.txt:1: click needs the path of an object, like Canvas/Menu/Start_Btn"},
  };
  for (const auto& [text, error] : cases) {
    const auto s = eng::ParseInputScript(text, "in.txt");
    EXPECT_EQ(s.error, error) << text;
    EXPECT_TRUE(s.actions.empty());
  }
}

// Notes which frame saw which input.
class InputProbe : public eng::Component {
 public:
  // One entry for each event, the frame number first, so a test can compare what happened and when
  // in a single list.
  std::vector<std::string> seen;
  // Jump is asked about before back, so two keys in one frame are listed in this order whatever
  // the script's order was.
  void Update() override {
    const auto frame = std::to_string(eng::Time::Frame());
    if (eng::Input::KeyDown(eng::Key::Jump)) seen.push_back(frame + " jump");
    if (eng::Input::KeyDown(eng::Key::Back)) seen.push_back(frame + " back");
    // Pointer events keep the order in which the engine lists them. Coordinates are cut to whole
    // numbers, so tests should use whole points if they want to compare them.
    for (const auto& p : eng::Input::Pointer())
      seen.push_back(frame +
                     (p.phase == eng::PointerPhase::Down ? " down "
                      : p.phase == eng::PointerPhase::Up ? " up "
                                                         : " move ") +
                     std::to_string(static_cast<int>(p.canvas.x)) + "," + std::to_string(static_cast<int>(p.canvas.y)));
  }
  // Called by a button rather than by Update, so its entry shows that a click arrived but not
  // where.
  void Clicked() { seen.push_back(std::to_string(eng::Time::Frame()) + " clicked"); }
};
// The buttons below name this operation by the string "Clicked", so the two must be changed
// together.
GL_REFLECT_SELF(InputProbe) { r.Op("Clicked", &InputProbe::Clicked); }

TEST(InputScriptPlayer, ActionsHappenInTheFrameThatReachesTheirTime) {
  eng::Harness h;
  auto* probe = eng::CreateObject("Probe")->AddComponent<InputProbe>();
  // A button in the middle of the canvas that tells the probe.
  eng::GameObject* canvas = eng::CreateObject("HUD");
  canvas->AddComponent<eng::Canvas>();
  eng::GameObject* btn = eng::CreateObject("Go", &canvas->transform());
  // Centred on 800,450, the button covers 700 to 900 across and 400 to 500 down. The tap at
  // 100,200 misses it, which is why frame 60 has no clicked entry.
  btn->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 100});
  btn->AddComponent<eng::Image>();
  btn->AddComponent<eng::Button>()->onClick.Add(probe->gameObject(), "Clicked");
  // The last two lines share a time, and the second names an object that does not exist. It must
  // fail without undoing the click before it.
  const auto script =
      eng::ParseInputScript("0.5 jump\n0.5 back\n1 tap 100 200\n1.5 click HUD/Go\n1.5 click HUD/None\n", "t");
  ASSERT_TRUE(script.Ok());
  auto& player = h.engine().System<eng::InputScriptPlayer>();
  player.Load(script.actions);
  // Two seconds are 120 frames, well past the last action in frame 90.
  h.StepSeconds(2);
  // A failed action still counts as dealt with, so the player finishes despite the bad click.
  EXPECT_TRUE(player.Done());
  // 0.5 s ends frame 30, 1 s frame 60, 1.5 s frame 90.
  const std::vector<std::string> want{"30 jump", "30 back", "60 down 100,200", "60 up 100,200", "90 clicked"};
  // The whole list is compared, so a repeated or stray event fails too. A tap shows up as a down
  // and an up in one frame, while the scripted click reaches the probe only through the button.
  EXPECT_EQ(probe->seen, want);
  EXPECT_TRUE(eng::Log::ContainsError("Input line 5: click on \"HUD/None\": no such object"));
  EXPECT_EQ(player.Failures(), 1);
}

// A click is a finger on the screen: one that no finger could make is an error and taps
// nothing; one that lands says where.
TEST(InputScriptPlayer, ClicksFailLoudlyWhereAFingerCouldNotTap) {
  eng::Harness h;
  auto* probe = eng::CreateObject("Probe")->AddComponent<InputProbe>();
  eng::GameObject* canvas = eng::CreateObject("HUD");
  canvas->AddComponent<eng::Canvas>();
  // Every button reports to the same probe, so an empty list later proves that none of them was
  // pressed.
  auto button = [&](const char* name, eng::Vec2 at) {
    eng::GameObject* b = eng::CreateObject(name, &canvas->transform());
    auto* rect = b->AddComponent<eng::RectTransform>();
    rect->SetSizeDelta({200, 100});
    // Anchored positions count upwards from the middle while canvas points count downwards from
    // the top: {0, 200} puts the centre at 450 - 200 = 250, the y in the log line at the end.
    rect->SetAnchoredPosition(at);
    b->AddComponent<eng::Image>();
    b->AddComponent<eng::Button>()->onClick.Add(probe->gameObject(), "Clicked");
    return b;
  };
  button("Below", {0, -1300});  // slid off the bottom of the canvas
  button("Hidden", {0, 0})->SetActive(false);
  button("Shown", {0, 200});
  // It fills the canvas, comes after the buttons and has an image but no button. While inactive it
  // gives the "not shown" case; once active it covers Shown.
  eng::GameObject* cover = eng::CreateObject("Cover", &canvas->transform());
  cover->AddComponent<eng::RectTransform>()->SetSizeDelta({1600, 900});
  cover->AddComponent<eng::Image>();
  cover->SetActive(false);
  const auto script = eng::ParseInputScript(
      "0.1 click HUD/Below\n0.1 click HUD/Hidden\n0.1 click HUD/Cover\n0.2 click HUD/Shown\n", "t");
  ASSERT_TRUE(script.Ok());
  auto& player = h.engine().System<eng::InputScriptPlayer>();
  player.Load(script.actions);
  // At 60 frames a second, 0.1 s is frame 6 and 0.2 s is frame 12. Seven frames run the first
  // three clicks with the cover off; the next six reach the fourth with it on.
  h.StepFrames(7);
  cover->SetActive(true);
  h.StepFrames(6);
  const struct {
    const char* line;
  } errors[] = {{"Input line 1: click on \"HUD/Below\": off the screen"},
                {"Input line 2: click on \"HUD/Hidden\": not shown"},
                {"Input line 3: click on \"HUD/Cover\": not shown"},
                {"Input line 4: click on \"HUD/Shown\": covered by something else"}};
  for (const auto& e : errors) EXPECT_TRUE(eng::Log::ContainsError(e.line)) << e.line;
  EXPECT_EQ(player.Failures(), 4);
  EXPECT_TRUE(probe->seen.empty());

  cover->SetActive(false);
  // Loading again starts the failure count over, from 4 back to 0, and an action at time 0 is due
  // in the very next frame.
  player.Load(eng::ParseInputScript("0 click HUD/Shown\n", "t").actions);
  h.StepFrames(1);
  EXPECT_EQ(player.Failures(), 0);
  EXPECT_EQ(probe->seen.size(), 1u);
  EXPECT_TRUE(eng::Log::Contains("Input line 1: tapped \"HUD/Shown\" at 800 250"));
}

// After a scene line, times count from the first frame of the next switch to that scene,
// however long the switch took.
TEST(InputScriptPlayer, SceneLinesWaitForTheirSceneAndRestartTheClock) {
  // The scene line splits the script into two parts that are sorted apart: jump 0.5, back 1, scene
  // 2, then jump 0, back 0.5. One sort over everything would put the last jump first.
  const auto script = eng::ParseInputScript("1 back\n0.5 jump\n2 scene Other\n0.5 back\n0 jump\n", "t");
  ASSERT_TRUE(script.Ok());
  ASSERT_EQ(script.actions.size(), 5u);
  EXPECT_EQ(script.actions[0].kind, Kind::Jump);  // sorted before the scene line only
  EXPECT_EQ(script.actions[2].kind, Kind::Scene);
  EXPECT_EQ(script.actions[3].kind, Kind::Jump);  // then sorted after it

  eng::Harness h;
  // The scenes need no objects, because the player waits for a scene's name.
  const nlohmann::json empty = {{"objects", nlohmann::json::array()}};
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("First", empty));
  auto& player = h.engine().System<eng::InputScriptPlayer>();
  player.Load(script.actions);
  // Three seconds go past the scene line's own time of 2 s, yet passing that time is not enough:
  // the switch itself has to happen.
  h.StepSeconds(3);  // both early keys done; nothing after the scene line yet
  EXPECT_FALSE(player.Done());
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Other", empty));
  // Made after the switch, so it belongs to the new scene and never saw the two early keys.
  auto* probe = eng::CreateObject("Probe")->AddComponent<InputProbe>();
  // The scene is loaded but no frame has run in it yet, so its first frame is the next one.
  const auto first = eng::Time::Frame() + 1;
  h.StepSeconds(1);
  EXPECT_TRUE(player.Done());
  // Time 0 falls in the first frame, and 0.5 s ends the thirtieth, which is 29 later: if first is
  // 181, back comes in 210.
  const std::vector<std::string> want{std::to_string(first) + " jump", std::to_string(first + 29) + " back"};
  EXPECT_EQ(probe->seen, want);
}

// SDL sets the repeat flag on the key-down events it sends while a key is held.
SDL_Event Key(SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// Positions are window pixels. The last argument says which mouse sent the event;
// SDL_TOUCH_MOUSEID marks one that SDL derived from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}
// Unlike the mouse, SDL gives finger positions as fractions of the window, from 0 to 1.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInput, KeysMapToBackAndJump) {
  // Input is static state shared by the tests in this program, so what an earlier test left must
  // be cleared first.
  eng::Input::Reset();
  eng::SdlInput in;
  const std::pair<SDL_Keycode, eng::Key> keys[] = {{SDLK_ESCAPE, eng::Key::Back},
                                                   {SDLK_BACKSPACE, eng::Key::Back},
                                                   {SDLK_AC_BACK, eng::Key::Back},
                                                   {SDLK_SPACE, eng::Key::Jump},
                                                   {SDLK_UP, eng::Key::Jump}};
  for (const auto& [code, key] : keys) {
    in.Handle(Key(code), {1600, 900});
    // Handled events are only collected; BeginFrame makes them visible to KeyDown.
    eng::Input::BeginFrame();
    EXPECT_TRUE(eng::Input::KeyDown(key)) << SDL_GetKeyName(code);
    in.Handle(Key(code, true), {1600, 900});
    in.Handle(Key(SDLK_a), {1600, 900});
    // This second frame also ends the first press, since KeyDown holds for one frame only.
    eng::Input::BeginFrame();
    EXPECT_FALSE(eng::Input::KeyDown(eng::Key::Back) || eng::Input::KeyDown(eng::Key::Jump))
        << "a held key repeats nothing; other keys do nothing";
  }
}

TEST(SdlInput, MouseAndTouchAreOneFingerInCanvasUnits) {
  eng::Input::Reset();
  eng::SdlInput in;
  // Square: the canvas grows to 1600 x 1600 and fills the window at half scale.
  const eng::Vec2 window{800, 800};
  in.Handle(Mouse(SDL_MOUSEMOTION, 10, 10), window);  // hovering is not a finger
  // Half scale doubles window pixels into canvas units: 400,400 becomes 800,800.
  in.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 400, 400), window);
  in.Handle(Mouse(SDL_MOUSEMOTION, 500, 400), window);
  in.Handle(Mouse(SDL_MOUSEBUTTONUP, 500, 175), window);
  // A touch, and the mouse events SDL makes up for it: counted once.
  in.Handle(Finger(SDL_FINGERDOWN, 0.25f, 0.5f), window);
  in.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 200, 400, SDL_TOUCH_MOUSEID), window);
  in.Handle(Mouse(SDL_MOUSEBUTTONUP, 200, 400, SDL_TOUCH_MOUSEID), window);
  in.Handle(Finger(SDL_FINGERUP, 0.25f, 0.5f), window);
  eng::Input::BeginFrame();
  const auto& p = eng::Input::Pointer();
  // Eight events went in. The hover and the two mouse copies of the touch drop out, leaving five,
  // all in one frame and in order.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].phase, eng::PointerPhase::Down);
  EXPECT_EQ(p[0].canvas, (eng::Vec2{800, 800}));
  EXPECT_EQ(p[1].phase, eng::PointerPhase::Move);
  EXPECT_EQ(p[1].canvas, (eng::Vec2{1000, 800}));
  // The release carries its own position, 500,175 doubled, not that of the last move.
  EXPECT_EQ(p[2].canvas, (eng::Vec2{1000, 350}));
  EXPECT_EQ(p[3].phase, eng::PointerPhase::Down);
  // 0.25 of 800 pixels is 200, which doubles to 400; the other axis gives 400 and then 800.
  EXPECT_EQ(p[3].canvas, (eng::Vec2{400, 800}));
  EXPECT_EQ(p[4].phase, eng::PointerPhase::Up);

  // 19.5:9: the canvas is 1950 wide and fills the window; its right edge is the window's.
  eng::Input::Reset();
  in.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1950, 450), {1950, 900});
  // The window size comes with each event, so a resize takes effect at once. Here the scale is
  // 1200 / 900 = 4/3, and 1300,300 divides down to 975,225.
  in.Handle(Mouse(SDL_MOUSEBUTTONUP, 1300, 300), {2600, 1200});
  eng::Input::BeginFrame();
  ASSERT_EQ(eng::Input::Pointer().size(), 2u);
  EXPECT_EQ(eng::Input::Pointer()[0].canvas, (eng::Vec2{1950, 450}));
  EXPECT_EQ(eng::Input::Pointer()[1].canvas, (eng::Vec2{975, 225}));
}

TEST(SdlInput, WindowAndAppEventsBecomeLoopSignals) {
  eng::SdlInput in;
  // One event is reused throughout, changing only the fields that select the case. The window size
  // plays no part in these signals, hence the dummy {1, 1}.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  EXPECT_EQ(in.Handle(e, {1, 1}), eng::AppSignal::Background);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  EXPECT_EQ(in.Handle(e, {1, 1}), eng::AppSignal::Foreground);
  e.type = SDL_APP_WILLENTERBACKGROUND;
  EXPECT_EQ(in.Handle(e, {1, 1}), eng::AppSignal::Background);
  e.type = SDL_APP_DIDENTERFOREGROUND;
  EXPECT_EQ(in.Handle(e, {1, 1}), eng::AppSignal::Foreground);
  e.type = SDL_QUIT;
  EXPECT_EQ(in.Handle(e, {1, 1}), eng::AppSignal::Quit);
  // SDL sends this when the render device was reset and its textures have to be created again.
  e.type = SDL_RENDER_DEVICE_RESET;
  EXPECT_EQ(in.Handle(e, {1, 1}), eng::AppSignal::TexturesLost);
}

}  // namespace
