// Every sprite, clip, sound and template that a scene, a template, a clip or the game's code
// names exists and loads.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/anim/AnimationClip.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Art.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Gathers asset names from the JSON files under the assets folder and from string literals in the
// game's C++ sources, then loads each one to prove it is there. SetUpTestSuite gathers once: Walk
// goes through the parsed documents, ScanCode searches source text with patterns, and both fill
// one shared Refs. The tests afterwards only read it, each taking its own kind of asset. A file
// that is not valid JSON goes on a list and does not stop the scan, so a test can name it.
const fs::path kAssets = GOLDLEAF_SOURCE_ASSETS;
// The sources are expected in a folder beside the assets; moving either one leaves the code scan
// without its input.
const fs::path kGame = fs::path(GOLDLEAF_SOURCE_ASSETS).parent_path() / "game";

struct Refs {
  // Filled with emplace, which keeps the first entry: a name used in ten files is checked once and
  // blamed on the file that was read first.
  std::map<std::string, std::string> sprites, clips, templates, sounds, music;  // name -> where
};

// key is the member name that holds j. Array elements inherit it, so both strings of "template":
// ["A", "B"] count as templates.
void Walk(const json& j, const std::string& where, Refs& refs, const std::string& key = {}) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // rfind with position 0 tests for a prefix. Sprites and clips are known by their prefix under
    // whatever key they stand.
    if (s.rfind("art/", 0) == 0) refs.sprites.emplace(s, where);
    if (s.rfind("anim/", 0) == 0) refs.clips.emplace(s, where);
    // Template names have no common prefix, so the key has to tell them apart from other strings.
    if (key == "template" || key == "Message_Prefab") refs.templates.emplace(s, where);
    return;
  }
  if (j.is_array()) {
    for (const auto& e : j) Walk(e, where, refs, key);
    return;
  }
  if (!j.is_object()) return;
  // Event entries that play sounds by name.
  if (j.contains("op") && j["op"].is_string() && j.contains("arg") && j["arg"].is_string()) {
    const std::string op = j["op"].get<std::string>();
    // An entry with op "Play" and arg "Coin" asks for the sound Coin; op "BGM" asks for music
    // instead.
    if (op == "Play" || op == "Play_SFX") refs.sounds.emplace(j["arg"].get<std::string>(), where);
    if (op == "BGM") refs.music.emplace(j["arg"].get<std::string>(), where);
  }
  // Event entries are descended into as well, since their other members may name further assets.
  for (auto it = j.begin(); it != j.end(); ++it) Walk(it.value(), where, refs, it.key());
}

// Clips are compared by the last part of their path: "Girl/Girl_Dame" becomes "Girl_Dame", and a
// name without a slash stays as it is.
std::string Reduce(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Sound names the game's code passes as literals.
void ScanCode(Refs& refs) {
  // Sounds go through Sound_Manager (often behind a small PlaySound helper); animators also
  // have a Play, so only calls on a sound object count. A literal followed by "+" is the
  // prefix of a drawn variant, which the catalogue below covers.
  const std::regex play(R"re((\bPlaySound|\bPlay_SFX|\bPlay_Wait|[Ss]ound\w*(\(\))?->Play)\(\s*"([^"]*)"(\s*\+)?)re");
  const std::regex bgm(R"re(\bBGM\(\s*"([^"]*)")re");
  const std::regex art(R"re("(art/[^"]+)")re");
  // The literal must be followed by a comma or a closing bracket, so a name put together with "+"
  // is not taken for a whole one.
  const std::regex tmpl(R"re(\bInstantiate\(\s*"([^"]+)"\s*[,)])re");
  for (const auto& e : fs::recursive_directory_iterator(kGame)) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    // Searching the file as one string lets the patterns match a call that is broken over two
    // lines.
    const std::string text = ss.str();
    const std::string where = fs::relative(e.path(), kGame.parent_path()).string();
    for (std::sregex_iterator m(text.begin(), text.end(), play), end; m != end; ++m) {
      // Group 3 is the name and group 4 the "+" after it; a name with a "+" is only part of one.
      if (!(*m)[3].str().empty() && !(*m)[4].matched) refs.sounds.emplace((*m)[3].str(), where);
    }
    for (std::sregex_iterator m(text.begin(), text.end(), bgm), end; m != end; ++m) refs.music.emplace((*m)[1].str(), where);
    for (std::sregex_iterator m(text.begin(), text.end(), art), end; m != end; ++m) refs.sprites.emplace((*m)[1].str(), where);
    for (std::sregex_iterator m(text.begin(), text.end(), tmpl), end; m != end; ++m)
      refs.templates.emplace((*m)[1].str(), where);
  }
}

class Assets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
      json doc = json::parse(in, nullptr, false);
      const std::string where = fs::relative(e.path(), kAssets).string();
      if (doc.is_discarded()) {
        badJson().push_back(where);
        continue;
      }
      Walk(doc, where, refs());
    }
    ScanCode(refs());
  }
  // gtest builds a new fixture object for each test, so the shared data has to be static. A
  // function-local static is made on first use, here during the set-up.
  static Refs& refs() {
    static Refs r;
    return r;
  }
  static std::vector<std::string>& badJson() {
    static std::vector<std::string> b;
    return b;
  }
  eng::Harness h;
};

// The text after << is evaluated only when the check fails, so front() is not called on an empty
// list.
TEST_F(Assets, EveryJsonFileParses) { EXPECT_TRUE(badJson().empty()) << badJson().front(); }

TEST_F(Assets, EverySpriteNamedExistsAndRasterises) {
  // An empty list would let the loop pass without testing anything.
  ASSERT_FALSE(refs().sprites.empty());
  IMG_Init(0);
  for (const auto& [sprite, where] : refs().sprites) {
    const eng::ArtFile* art = eng::FindArt(sprite);
    // ASSERT stops the test here because the next line reads through art.
    ASSERT_NE(art, nullptr) << sprite << " (named in " << where << ")";
    SDL_Surface* s = IMG_Load(art->file.string().c_str());
    EXPECT_NE(s, nullptr) << sprite << ": " << IMG_GetError();
    if (s) {
      EXPECT_GT(s->w, 0);
      SDL_FreeSurface(s);
    }
  }
}

TEST_F(Assets, EveryClipNamedExistsAndParses) {
  for (const auto& [clip, where] : refs().clips) {
    auto file = eng::Resources::Find(clip, {".json", ".controller.json"});
    ASSERT_TRUE(file.has_value()) << clip << " (named in " << where << ")";
    // A controller only has to exist; ParseClip is for single clips.
    if (file->string().find(".controller.json") != std::string::npos) continue;
    std::ifstream in(*file);
    // json::parse throws too, so this covers broken JSON as well as a broken clip.
    EXPECT_NO_THROW(eng::ParseClip(json::parse(in), clip)) << clip;
  }
}

TEST_F(Assets, EveryTemplateNamedOrShippedMakesACopyWithoutAnError) {
  // The set joins the templates that are named with those lying in Singleton, so each is copied
  // once even if it is both.
  std::set<std::string> all;
  for (const auto& [t, where] : refs().templates) all.insert(t);
  for (const auto& e : fs::directory_iterator(kAssets / "Singleton"))
    if (e.path().extension() == ".json") all.insert("Singleton/" + e.path().stem().string());
  for (const std::string& t : all) {
    // Emptied for each template, so that an error is blamed on the one that caused it.
    eng::Log::ClearCapture();
    eng::GameObject* copy = eng::Instantiate(t);
    ASSERT_NE(copy, nullptr) << t;
    // Instantiate can hand back a copy and still have logged an error, so the pointer alone proves
    // too little.
    for (const auto& line : eng::Log::Captured()) EXPECT_NE(line.level, eng::LogLevel::Error) << t << ": " << line.text;
    eng::Destroy(copy);
    h.StepFrames(1);
  }
}

TEST_F(Assets, EverySoundNamedAndTheWholeCatalogueHaveAClip) {
  // The scan must see the game's own sound calls (the director's, the HUD's...).
  EXPECT_TRUE(refs().sounds.count("Siren") && refs().sounds.count("Coin")) << "the code scan found no sound calls";
  // A copy, so that the catalogue is not added to the Refs shared with the other tests.
  std::map<std::string, std::string> sounds = refs().sounds;
  // The catalogue of effects and tracks the game plays, including the variants drawn at random.
  for (const char* s : {"Check", "Click", "Cancel", "Whoosh_Single", "Whoosh", "CashRegister", "Wiping", "Woosh_Heavy",
                        "Whip_5", "Wood", "Girl_Dame", "Scoring", "Woosh_Quick", "Siren", "BossEnter", "Jump",
                        "Girl_Start", "Girl_Pad", "Girl_Dash", "Girl_Yata", "Coin", "LevelCompleted", "ChurchBell",
                        "Girl_Sayonara", "Game_Over", "Girl_Bubu", "BossCat_Jump", "BossCat_Spin", "BossCat_Bubble",
                        "Girl_Laugh", "Girl_Surprise", "Crash", "Taunt", "Buff", "Pang", "Girl_Kono", "Kick_Wind",
                        "Girl_Yaho", "Light"})
    sounds.emplace(s, "the catalogue");
  // Adds nine names, from Girl_Jump_0 to Girl_Damage_2.
  for (int n = 0; n < 3; ++n)
    for (const char* v : {"Girl_Jump_", "Girl_High_", "Girl_Damage_"}) sounds.emplace(v + std::to_string(n), "the catalogue");
  std::set<std::string> have;
  // LoadAll lists only files that load as clips, so a name in this set stands for a playable file
  // and not just an existing one.
  for (const auto& c : eng::AudioClip::LoadAll("Sound/SFX")) have.insert(c->Name());
  for (const auto& [name, where] : sounds)
    EXPECT_TRUE(have.count(Reduce(name))) << "effect \"" << name << "\" (named in " << where << ")";
  std::map<std::string, std::string> music = refs().music;
  for (const char* m : {"MainTitle", "Prologue", "MainMenu", "Stage_1", "Stage_2", "Boss_1", "Boss_2", "BossFinish"})
    music.emplace(m, "the catalogue");
  std::set<std::string> tracks;
  for (const auto& c : eng::AudioClip::LoadAll("Sound/BGM")) tracks.insert(c->Name());
  for (const auto& [name, where] : music)
    EXPECT_TRUE(tracks.count(Reduce(name))) << "music \"" << name << "\" (named in " << where << ")";
}

}  // namespace
