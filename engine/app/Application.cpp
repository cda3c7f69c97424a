#include "engine/app/Application.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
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
    if (!render_->RequestCapture(file, [this](bool ok) { screenshotFailed = screenshotFailed || !ok; }))
      screenshotFailed = true;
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

int RunWindowed(const AppConfig& app, const AppOptions& o, const fs::path& dataDir, std::vector<InputAction> script) {
#ifdef __GLIBC__
  // Pictures are made and freed in blocks of megabytes. With glibc's sliding threshold,
  // once one such block has been freed the next ones come from heaps that do not give
  // memory back; a fixed threshold maps each block and returns it when it is freed.
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint("Landscape"));
  Window window;
  if (!window.Open(app, o.fullscreen, o.width, o.height)) return 1;
  Session s(app, o, dataDir, false);
  Engine& engine = s.engine();
  RenderSystem& render = s.render();
  render.AttachRenderer(window.renderer());
  Platform& platform = engine.GetPlatform();
  platform.screenSize = render.OutputSize();
  platform.neverSleep = true;
  platform.vibrate = [&window] { window.Vibrate(); };
  platform.captureScreen = [&s, &render](const fs::path& file) { return render.RequestCapture(s.CapturePath(file)); };
  std::string orientation = platform.orientation;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(orientation));
  s.script().Load(std::move(script));
  if (!engine.Scenes().LoadNow(o.scene)) return 1;

  SdlInput input;
  bool running = true, background = false;
  double last = Now();
  long frame = 0;
  auto handle = [&](const SDL_Event& e) {
    switch (input.Handle(e, window.Size())) {
      case AppSignal::Quit:
        running = false;
        break;
      case AppSignal::Background:
        if (!background) SetAudioPaused(engine, true);
        background = true;
        break;
      case AppSignal::Foreground:
        if (background) SetAudioPaused(engine, false);
        background = false;
        break;
      case AppSignal::TexturesLost:
        render.DropTextures();
        break;
      case AppSignal::None:
        break;
    }
  };
  while (running && !engine.QuitRequested()) {
    SDL_Event e;
    if (background) {
      // Asleep until the system brings the game back; the time away is not game time.
      if (SDL_WaitEventTimeout(&e, 250)) handle(e);
      last = Now();
      continue;
    }
    const double start = Now();
    while (SDL_PollEvent(&e)) handle(e);
    if (!running || background) continue;
    if (platform.orientation != orientation) {
      orientation = platform.orientation;
      SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(orientation));
    }
    ++frame;
    const double dt = frame == 1 ? kHeadlessFrame : start - last;
    // A window's frames are as long as they take: --at counts real seconds here, as the
    // engine does (frame times beyond 1/3 s count as 1/3 s).
    if (o.at && !s.ScreenshotAsked() && engine.GetTime().unscaledNow + std::min(dt, 1.0 / 3.0) >= *o.at - 1e-6)
      s.RequestScreenshot();
    engine.Frame(static_cast<float>(dt));
    // The present counts: with the software renderer it is the copy to the screen.
    SDL_RenderPresent(window.renderer());
    s.stats().Add(Now() - start);
    s.stats().MarkFirstFrame(Now() - ProcessStart());
    last = start;
    // Pace to the target frame rate; with vsync the present has usually waited already.
    const double period = 1.0 / std::max(1, platform.targetFrameRate);
    const double left = period - (Now() - start);
    if (left > 0.0015) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
    while (!window.vsync() && Now() - start < period) std::this_thread::yield();
  }
  if (!o.screenshot.empty() && !s.ScreenshotAsked()) s.ScreenshotNow();
  return Finish(s);
}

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
