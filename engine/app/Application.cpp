#include "engine/app/Application.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/FrameStats.h"
#include "engine/app/InputScript.h"
#include "engine/app/SdlInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tag.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Also the length given to a window's first frame, which has no earlier frame to measure from.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Taken while the program's statics are made, before main: the start of "first frame
// after the start" in --stats.
const double gProcessStart = Now();
double ProcessStart() { return gProcessStart; }

// Assets beside the executable when installed that way, else the ones the game names.
void ChooseAssets(const AppConfig& app, Engine::Config& config) {
  if (char* base = SDL_GetBasePath()) {
    const fs::path beside = fs::path(base) / "assets";
    SDL_free(base);
    std::error_code ec;
    if (fs::is_directory(beside / "scenes", ec)) {
      config.assetsDir = beside;
      config.generatedAssetsDir = fs::path(beside.string() + "-generated");
      if (!fs::is_directory(config.generatedAssetsDir, ec)) config.generatedAssetsDir = beside;
      return;
    }
  }
  config.assetsDir = app.assetsDir;
  config.generatedAssetsDir = app.generatedAssetsDir;
}

bool ChooseDataDir(const AppConfig& app, const AppOptions& o, fs::path& out) {
  if (!o.dataDir.empty()) {
    out = o.dataDir;
    return true;
  }
  char* pref = SDL_GetPrefPath(app.organisation.c_str(), app.name.c_str());
  if (!pref) {
    std::fprintf(stderr, "%s: no data folder: %s (use --data-dir)\n", app.program.c_str(), SDL_GetError());
    return false;
  }
  out = pref;
  SDL_free(pref);
  return true;
}

// SDL takes a space-separated list. A name not matched here, such as "Landscape", gives both
// landscape directions.
const char* OrientationHint(const std::string& orientation) {
  if (orientation == "Portrait") return "Portrait";
  if (orientation == "PortraitUpsideDown") return "PortraitUpsideDown";
  if (orientation == "LandscapeLeft") return "LandscapeLeft";
  if (orientation == "LandscapeRight") return "LandscapeRight";
  if (orientation == "AutoRotation") return "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown";
  return "LandscapeLeft LandscapeRight";
}

// Background and foreground: sound holds still and nothing is drawn or stepped meanwhile.
void SetAudioPaused(Engine& engine, bool paused) {
  if (AudioSystem* audio = engine.FindSystem<AudioSystem>()) paused ? audio->Pause() : audio->UnPause();
}

// What both kinds of run share: the engine, its platform facts and the first scene.
class Session {
 public:
  Session(const AppConfig& app, const AppOptions& o, const fs::path& dataDir, bool headless)
      : app_(app), options_(o) {
    Engine::Config config;
    ChooseAssets(app, config);
    config.dataDir = dataDir;
    config.seed = o.seed;
    config.headless = headless;
    config.echoLog = true;
    config.version = app.version;
    config.packageId = app.packageId;
    config.logFile = app.logFile;
    engine_ = std::make_unique<Engine>(config);
    Platform& p = engine_->GetPlatform();
    p.screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
    render_ = &engine_->System<RenderSystem>();
    render_->UseFontMetrics();
    script_ = &engine_->System<InputScriptPlayer>();
  }
  ~Session() {
    engine_->Shutdown();
    render_->DetachTarget();
    engine_.reset();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& engine() { return *engine_; }
  RenderSystem& render() { return *render_; }
  InputScriptPlayer& script() { return *script_; }
  FrameStats& stats() { return stats_; }
  const AppOptions& options() const { return options_; }
  const AppConfig& app() const { return app_; }
  bool screenshotFailed = false;

  // Relative capture paths from game code land in the data folder.
  fs::path CapturePath(const fs::path& file) const {
    return file.is_absolute() ? file : engine_->GetPlatform().dataDir / file;
  }
  void RequestScreenshot() {
    const fs::path file = options_.screenshot;
    // Failure can come at once, as a false return, or later through the callback; either way the
    // flag stays true once set. The callback holds this, so the Session must stay at its address;
    // copying is deleted above.
    if (!render_->RequestCapture(file, [this](bool ok) { screenshotFailed = screenshotFailed || !ok; }))
      screenshotFailed = true;
    // Set even when the request was refused: Finish then returns 1 without claiming that the run
    // ended too early.
    screenshotAsked_ = true;
  }
  bool ScreenshotAsked() const { return screenshotAsked_; }
  // Without --at a window's picture is of the state the game ended in.
  void ScreenshotNow() {
    screenshotAsked_ = true;
    render_->RenderFrame();
    screenshotFailed = !render_->SavePng(options_.screenshot);
    if (!screenshotFailed) Log::Info("Screenshot saved: " + options_.screenshot.generic_string());
  }

 private:
  const AppConfig& app_;
  AppOptions options_;
  std::unique_ptr<Engine> engine_;
  RenderSystem* render_ = nullptr;
  InputScriptPlayer* script_ = nullptr;
  FrameStats stats_;
  bool screenshotAsked_ = false;
};

int Finish(Session& s) {
  int status = 0;
  const char* program = s.app().program.c_str();
  if (const int missed = s.script().Failures(); missed > 0) {
    std::fprintf(stderr, "%s: %d scripted click%s could not reach %s button (the log says why)\n", program, missed,
                 missed == 1 ? "" : "s", missed == 1 ? "its" : "their");
    status = 1;
  }
  if (const InputAction* left = s.script().Pending()) {
    const std::string what = left->kind == InputAction::Kind::Scene ? " (waiting for scene " + left->path + ")" : "";
    std::fprintf(stderr, "%s: the run ended before input line %d%s\n", program, left->line, what.c_str());
  }
  if (!s.options().screenshot.empty() && (!s.ScreenshotAsked() || s.screenshotFailed)) {
    if (!s.ScreenshotAsked()) std::fprintf(stderr, "%s: the run ended before the screenshot\n", program);
    status = 1;
  }
  if (s.options().stats) {
    std::printf("%s\n", s.stats().Report().c_str());
    std::printf("%s\n", FrameStats::ProcessReport(s.stats().FirstFrame()).c_str());
  }
  return status;
}

int RunHeadless(const AppConfig& app, const AppOptions& o, const fs::path& dataDir, std::vector<InputAction> script) {
  // No window and no sound device, whatever the environment asks for.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  Session s(app, o, dataDir, true);
  Engine& engine = s.engine();
  RenderSystem& render = s.render();
  render.SetDrawEveryFrame(false);
  engine.GetPlatform().captureScreen = [&s, &render](const fs::path& file) {
    if (!render.HasTarget() && !render.AttachOffscreen(s.options().width, s.options().height))
      return false;
    return render.RequestCapture(s.CapturePath(file));
  };
  if (!o.screenshot.empty() && !render.AttachOffscreen(o.width, o.height))
    return 1;
  s.script().Load(std::move(script));
  if (!engine.Scenes().LoadNow(o.scene)) return 1;

  const long frames = HeadlessFrames(o);
  const long shot = o.screenshot.empty() ? 0 : ScreenshotFrame(o);
  for (long f = 1; f <= frames && !engine.QuitRequested(); ++f) {
    if (f == shot) s.RequestScreenshot();
    const double start = Now();
    engine.Frame(kHeadlessFrame);
    s.stats().Add(Now() - start);
    s.stats().MarkFirstFrame(Now() - ProcessStart());
  }
  return Finish(s);
}

class Window {
 public:
  bool Open(const AppConfig& app, bool fullscreen, int width, int height) {
    const char* program = app.program.c_str();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "%s: cannot start the video: %s\n", program, SDL_GetError());
      return false;
    }
    videoUp_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
      if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
      }
    }
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(app.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", program, SDL_GetError());
      return false;
    }
    // SDL's software renderer would otherwise show its frames through an OpenGL texture:
    // on a machine without a GPU that loads Mesa (about 100 MB) and makes every present
    // a software GL draw. Its own framebuffer goes straight to the window.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      std::fprintf(stderr, "%s: cannot draw into the window: %s\n", program, SDL_GetError());
      return false;
    }
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisableScreenSaver();
    return true;
  }
  ~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (haptic_) SDL_HapticClose(haptic_);
    if (videoUp_) SDL_Quit();
  }
  SDL_Renderer* renderer() const { return renderer_; }
  bool vsync() const { return vsync_; }
  Vec2 Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  void Vibrate() const {
    if (haptic_) SDL_HapticRumblePlay(haptic_, 0.8f, 400);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Haptic* haptic_ = nullptr;
  bool videoUp_ = false;
  bool vsync_ = false;
};

// A window's run: everything one frame needs lives here, so the desktop's loop and the
// browser's frame callback (which outlives the call that set it up) drive the same frames.
class WindowedRun {
 public:
  WindowedRun(const AppConfig& app, const AppOptions& o, const fs::path& dataDir)
      : app_(app), options_(o), dataDir_(dataDir) {}
  WindowedRun(const WindowedRun&) = delete;
  WindowedRun& operator=(const WindowedRun&) = delete;

  bool Start(std::vector<InputAction> script) {
    const AppOptions& o = options_;
    if (!window_.Open(app_, o.fullscreen, o.width, o.height)) return false;
    session_ = std::make_unique<Session>(app_, o, dataDir_, false);
    Engine& engine = session_->engine();
    RenderSystem& render = session_->render();
    render.AttachRenderer(window_.renderer());
    Platform& platform = engine.GetPlatform();
    platform.screenSize = render.OutputSize();
    platform.neverSleep = true;
    platform.vibrate = [this] { window_.Vibrate(); };
    Session* s = session_.get();
    platform.captureScreen = [s, &render](const fs::path& file) { return render.RequestCapture(s->CapturePath(file)); };
    orientation_ = platform.orientation;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(orientation_));
    session_->script().Load(std::move(script));
    if (!engine.Scenes().LoadNow(o.scene)) return false;
    last_ = Now();
    return true;
  }

  bool Running() { return running_ && !session_->engine().QuitRequested(); }
  bool Background() const { return background_; }

  void Handle(const SDL_Event& e) {
    Engine& engine = session_->engine();
    switch (input_.Handle(e, window_.Size())) {
      case AppSignal::Quit:
        running_ = false;
        break;
      case AppSignal::Background:
        if (!background_) SetAudioPaused(engine, true);
        background_ = true;
        break;
      case AppSignal::Foreground:
        if (background_) SetAudioPaused(engine, false);
        background_ = false;
        break;
      case AppSignal::TexturesLost:
        session_->render().DropTextures();
        break;
      case AppSignal::None:
        break;
    }
  }

  // The time away in the background is not game time.
  void Asleep() { last_ = Now(); }

  // One frame: the events so far, a step of the game and the present. Returns the frame's
  // start, for the desktop's pacing.
  double Frame() {
    Engine& engine = session_->engine();
    Platform& platform = engine.GetPlatform();
    const double start = Now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    if (!Running() || background_) {
      last_ = start;
      return start;
    }
    if (platform.orientation != orientation_) {
      orientation_ = platform.orientation;
      SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(orientation_));
    }
    ++frame_;
    const double dt = frame_ == 1 ? kHeadlessFrame : start - last_;
    // A window's frames are as long as they take: --at counts real seconds here, as the
    // engine does (frame times beyond 1/3 s count as 1/3 s).
    const AppOptions& o = options_;
    if (o.at && !session_->ScreenshotAsked() &&
        engine.GetTime().unscaledNow + std::min(dt, 1.0 / 3.0) >= *o.at - 1e-6)
      session_->RequestScreenshot();
#ifdef __EMSCRIPTEN__
    // The page (and its browser test) learns which scene is up and when its first frame began.
    if (engine.Scenes().ActiveName() != reportedScene_) {
      reportedScene_ = engine.Scenes().ActiveName();
      sceneStart_ = engine.GetTime().unscaledNow;
      EM_ASM({ Module.goldleafScene = UTF8ToString($0); Module.goldleafSceneStart = performance.now(); },
             reportedScene_.c_str());
    }
#endif
    engine.Frame(static_cast<float>(dt));
#ifdef __EMSCRIPTEN__
    // The scene's own clock (unscaled), which the input files' times count in.
    EM_ASM({ Module.goldleafSceneTime = $0; }, engine.GetTime().unscaledNow - sceneStart_);
#endif
    // The present counts: with the software renderer it is the copy to the screen.
    SDL_RenderPresent(window_.renderer());
    session_->stats().Add(Now() - start);
    session_->stats().MarkFirstFrame(Now() - ProcessStart());
    last_ = start;
    return start;
  }

  // Pace to the target frame rate; with vsync the present has usually waited already.
  void Pace(double start) {
    const double period = 1.0 / std::max(1, session_->engine().GetPlatform().targetFrameRate);
    const double left = period - (Now() - start);
    if (left > 0.0015) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
    while (!window_.vsync() && Now() - start < period) std::this_thread::yield();
  }

  int Finish() {
    if (!options_.screenshot.empty() && !session_->ScreenshotAsked()) session_->ScreenshotNow();
    return eng::Finish(*session_);
  }

 private:
  const AppConfig& app_;
  AppOptions options_;
  fs::path dataDir_;
  // Declared after the window it draws into, the session is destroyed before it.
  Window window_;
  std::unique_ptr<Session> session_;
  SdlInput input_;
  std::string orientation_;
  bool running_ = true;
  bool background_ = false;
  double last_ = 0;
  long frame_ = 0;
  std::string reportedScene_;
  double sceneStart_ = 0;
};

void PrepareWindowedProcess() {
#ifdef __GLIBC__
  // Pictures are made and freed in blocks of megabytes. With glibc's sliding threshold,
  // once one such block has been freed the next ones come from heaps that do not give
  // memory back; a fixed threshold maps each block and returns it when it is freed.
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint("Landscape"));
}

#ifdef __EMSCRIPTEN__
// The page turns the phone's back gesture into this call (web/shell.html).
extern "C" EMSCRIPTEN_KEEPALIVE void goldleaf_web_back() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&e);
}

// The page covers the game while the phone is held upright (web/index.html): the game holds
// still under the cover, as it does when its window is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void goldleaf_web_covered(int covered) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = covered ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
  SDL_PushEvent(&e);
}

// The browser draws the page between frames, so the game gives control back after each one
// and the browser calls again at its next animation frame.
void BrowserFrame(void* arg) {
  auto* run = static_cast<WindowedRun*>(arg);
  if (run->Background()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) run->Handle(e);
    run->Asleep();
    return;
  }
  try {
    run->Frame();
  } catch (const std::exception& e) {
    // Nothing above the frame callback would catch it: the page would stop on a bare number.
    Log::Error(std::string("the game stopped: ") + e.what());
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.onAbort) Module.onAbort(UTF8ToString($0)); }, e.what());
    return;
  }
  if (!run->Running()) {
    const int status = run->Finish();
    emscripten_cancel_main_loop();
    // A page cannot close itself: it says the game has ended and offers to start again.
    EM_ASM({ if (Module.goldleafEnded) Module.goldleafEnded(); });
    emscripten_force_exit(status);
  }
}

int RunWindowed(const AppConfig& app, const AppOptions& o, const fs::path& dataDir, std::vector<InputAction> script) {
  PrepareWindowedProcess();
  // Alive for the page's life: the frame callback keeps using it after this call unwinds.
  auto* run = new WindowedRun(app, o, dataDir);
  if (!run->Start(std::move(script))) return 1;
  emscripten_set_main_loop_arg(BrowserFrame, run, 0, 1);
  return 0;  // not reached: the browser's frames run the game from here on
}
#else
int RunWindowed(const AppConfig& app, const AppOptions& o, const fs::path& dataDir, std::vector<InputAction> script) {
  PrepareWindowedProcess();
  WindowedRun run(app, o, dataDir);
  if (!run.Start(std::move(script))) return 1;
  while (run.Running()) {
    if (run.Background()) {
      // Asleep until the system brings the game back.
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 250)) run.Handle(e);
      run.Asleep();
      continue;
    }
    const double start = run.Frame();
    if (run.Running() && !run.Background()) run.Pace(start);
  }
  return run.Finish();
}
#endif

}  // namespace

int RunApplication(const AppConfig& app, int argc, char** argv) {
  SetTagNames(app.tags);
  const char* program = app.program.c_str();
  const std::string usage = UsageText(app.program, app.startScene);
  std::vector<std::string> args(argv + 1, argv + argc);
  const CommandLine cl = ParseCommandLine(args, app.startScene);
  if (!cl.Ok()) {
    std::fprintf(stderr, "%s: %s\n%s", program, cl.error.c_str(), usage.c_str());
    return 2;
  }
  const AppOptions& o = cl.options;
  if (o.help) {
    std::printf("%s", usage.c_str());
    return 0;
  }
  if (o.version) {
    std::printf("%s %s (%s)\n", program, app.version.c_str(), app.packageId.c_str());
    return 0;
  }
  std::vector<InputAction> script;
  if (!o.inputFile.empty()) {
    std::string error;
    auto text = ReadInputFile(o.inputFile, error);
    if (!text) {
      std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), usage.c_str());
      return 2;
    }
    InputScript parsed = ParseInputScript(*text, o.inputFile.string());
    if (!parsed.Ok()) {
      std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), usage.c_str());
      return 2;
    }
    script = std::move(parsed.actions);
  }
  fs::path dataDir;
  if (!ChooseDataDir(app, o, dataDir)) return 1;
  // Playing on with nowhere to save would lose the player's progress without a word.
  if (std::string error; !PrepareDataDir(dataDir, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  return o.headless ? RunHeadless(app, o, dataDir, std::move(script))
                    : RunWindowed(app, o, dataDir, std::move(script));
}

}  // namespace eng
