// A small world for animation tests: clip and controller files written into a temporary
// assets folder, a headless engine on it, and an object with a sprite, an animator and a
// recorder of the operations its clip events call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/SceneBuilder.h"
#include "engine/render/SpriteRenderer.h"

namespace animtest {

// Receives clip events: every call is noted with the frame it came in.
class Recorder : public eng::Component {
 public:
  struct Call {
    std::string what;
    std::uint64_t frame;
  };
  std::vector<Call> calls;

  void Say(const std::string& _what) { calls.push_back({_what, eng::Time::Frame()}); }
  void Ping() { calls.push_back({"ping", eng::Time::Frame()}); }
  void Hide() {
    calls.push_back({"hide", eng::Time::Frame()});
    gameObject().SetActive(false);
  }
  void Count_To(int _n) { calls.push_back({"n=" + std::to_string(_n), eng::Time::Frame()}); }

  int CountOf(const std::string& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }
  std::vector<std::string> Whats() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }
};

class AnimWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    assets_ = std::filesystem::temp_directory_path() /
              ("goldleaf-anim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(assets_);
    std::filesystem::create_directories(assets_);
    eng::Harness::Options o;
    o.assetsDir = assets_;
    h_ = std::make_unique<eng::Harness>(o);
    eng::ClearTemplateCache();  // templates are cached by path, and every test has its own folder
  }
  void TearDown() override {
    h_.reset();
    std::filesystem::remove_all(assets_);
  }

  // Writes `text` to the assets folder at `file` ("anim/walk.json").
  void Write(const std::string& file, const std::string& text) {
    const auto path = assets_ / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  void Clip(const std::string& name, const std::string& json) { Write("anim/" + name + ".json", json); }
  std::filesystem::path FileOf(const std::string& file) const { return assets_ / file; }

  // An object with a SpriteRenderer, a Recorder and an Animator whose fields `configure`
  // sets before the animator wakes.
  template <class F>
  eng::GameObject* Animated(const std::string& name, F configure) {
    eng::GameObject* obj = eng::CreateObject(name);
    obj->SetActive(false);
    obj->AddComponent<eng::SpriteRenderer>();
    obj->AddComponent<Recorder>();
    configure(*obj->AddComponent<eng::Animator>());
    obj->SetActive(true);
    return obj;
  }
  eng::GameObject* Animated(const std::string& name, std::vector<eng::AnimatorState> states) {
    return Animated(name, [&](eng::Animator& a) { a.States = std::move(states); });
  }

  static eng::Animator& Anim(eng::GameObject* o) { return *o->GetComponent<eng::Animator>(); }
  static Recorder& Rec(eng::GameObject* o) { return *o->GetComponent<Recorder>(); }
  static std::string Sprite(eng::GameObject* o) { return o->GetComponent<eng::SpriteRenderer>()->Sprite(); }

  eng::Harness& H() { return *h_; }
  // Frames of 1/60 s.
  void Step(int frames = 1) { h_->StepFrames(frames); }

 private:
  std::filesystem::path assets_;
  std::unique_ptr<eng::Harness> h_;
};

}  // namespace animtest
