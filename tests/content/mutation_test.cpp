// The content loaders over the seed corpus under fuzz/corpus/<kind>/ (real files of the game)
// and a fixed, seeded set of mutations of it: bytes damaged as a fuzzer damages them, and
// values swapped for the kinds that used to crash a loader (numbers too large, text for a
// number, null, lists for objects, deep nesting). Each input must load or fail with the
// loader's own error; any other exception, a crash or a sanitizer report is a finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/SceneBuilder.h"
#include "game/maps/TiledMap.h"
#include "tests/support/ReadText.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testsupport::ReadText;

std::vector<std::string> Seeds(const char* kind) {
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(fs::path(GOLDLEAF_TEST_DIR) / ".." / "fuzz" / "corpus" / kind))
    if (e.is_regular_file()) paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());  // directory order is not fixed
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(ReadText(p));
  return out;
}

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  std::string Mutate(const std::string& seed, const std::vector<std::string>& seeds) {
    return Pick(3) == 0 ? Bytes(seed, seeds) : Values(seed);
  }

 private:
  // The kinds of damage a byte-level fuzzer does most.
  std::string Bytes(std::string s, const std::vector<std::string>& seeds) {
    const int edits = 1 + static_cast<int>(Pick(4));
    for (int e = 0; e < edits; ++e) {
      switch (Pick(6)) {
        case 0:
          if (!s.empty()) s[Pick(s.size())] ^= static_cast<char>(1 << Pick(8));
          break;
        case 1:
          if (!s.empty()) s[Pick(s.size())] = "{}[]\",:0-e.9 \\n"[Pick(15)];
          break;
        case 2:
          s.insert(s.begin() + static_cast<long>(Pick(s.size() + 1)), static_cast<char>(Pick(256)));
          break;
        case 3:
          if (!s.empty()) {
            const size_t at = Pick(s.size());
            s.erase(at, 1 + Pick(std::min<size_t>(32, s.size() - at)));
          }
          break;
        case 4:
          s.resize(Pick(s.size() + 1));
          break;
        default: {
          const std::string& other = seeds[Pick(seeds.size())];
          const size_t cut = Pick(s.size() + 1), from = Pick(other.size() + 1);
          s = s.substr(0, cut) + other.substr(from);
        }
      }
    }
    return s;
  }

  // Every value of the document, by pointer, for picking one.
  static void Collect(json& j, std::vector<json*>& out) {
    out.push_back(&j);
    if (j.is_structured())
      for (auto& c : j) Collect(c, out);
  }

  std::string Values(const std::string& seed) {
    std::string why;
    std::optional<json> doc = eng::ParseContentJson(seed, why);
    if (!doc) return seed;
    const int edits = 1 + static_cast<int>(Pick(3));
    bool huge = false;
    for (int e = 0; e < edits; ++e) {
      std::vector<json*> nodes;
      Collect(*doc, nodes);
      json& n = *nodes[Pick(nodes.size())];
      switch (Pick(12)) {
        case 0:
          n = 1e300;
          break;
        case 1:
          n = -2147483649.0;
          break;
        case 2:
          n = 18446744073709551615ull;
          break;
        case 3:
          n = n.is_number() ? json(n.dump()) : json("1");
          break;
        case 4:
          n = nullptr;
          break;
        case 5:
          n = json::array();
          break;
        case 6:
          n = json::object();
          break;
        case 7:
          n = Pick(2) ? json(true) : json(-1);
          break;
        case 8:
          if (n.is_object() && !n.empty()) n.erase(std::next(n.begin(), static_cast<long>(Pick(n.size()))));
          break;
        case 9: {
          json deep = std::move(n);
          for (int i = 0; i < 300; ++i) {
            json wrap = json::array();
            wrap.push_back(std::move(deep));
            deep = std::move(wrap);
          }
          n = std::move(deep);
          break;
        }
        case 10:
          n = 1e30;
          break;
        default:
          huge = true;
          n = 7.25;
          break;  // becomes 1e999 in the text
      }
    }
    std::string text = doc->dump();
    if (huge)
      if (const size_t at = text.find("7.25"); at != std::string::npos) text.replace(at, 4, "1e999");
    return text;
  }

  std::mt19937 rng_;
};

// Runs `one` over the seeds (each must be accepted) and `mutations` mutations of them; returns
// how many of the mutations were accepted, so a run that refuses everything is noticed.
int Replay(const char* kind, int mutations, const std::function<bool(const std::string&)>& one) {
  const std::vector<std::string> seeds = Seeds(kind);
  EXPECT_FALSE(seeds.empty()) << kind;
  for (size_t i = 0; i < seeds.size(); ++i) EXPECT_TRUE(one(seeds[i])) << kind << " seed " << i;
  Mutator m(20270103);
  int accepted = 0;
  for (int i = 0; i < mutations; ++i) {
    const std::string input = m.Mutate(seeds[m.Pick(seeds.size())], seeds);
    try {
      accepted += one(input) ? 1 : 0;
    } catch (const std::exception& e) {
      ADD_FAILURE() << kind << " mutation " << i << " threw " << e.what() << "\n" << input.substr(0, 2000);
    }
  }
  return accepted;
}

int ErrorLines() {
  int n = 0;
  for (const auto& l : eng::Log::Captured()) n += l.level == eng::LogLevel::Error;
  return n;
}

TEST(ContentMutations, Scenes) {
  eng::Harness h;
  const int accepted = Replay("scene", 1000, [&h](const std::string& text) {
    eng::Log::ClearCapture();
    std::string why;
    std::optional<json> doc = eng::ParseContentJson(text, why);
    if (!doc) return false;
    const bool ok = h.engine().Scenes().LoadFromJson("Fuzzed", *doc, "scenes/Fuzzed.json");
    // A scene that does not build says so in one line, and nothing of it wakes.
    if (!ok) {
      EXPECT_EQ(ErrorLines(), 1) << text.substr(0, 2000);
    }
    return ok;
  });
  EXPECT_GT(accepted, 0);
}

TEST(ContentMutations, TiledMaps) {
  eng::Harness h;
  const fs::path dir = eng::Resources::Root() / "maps";
  std::string why;
  const json scene = *eng::ParseContentJson(ReadText(eng::Resources::Root() / "scenes/Level_1_2.json"), why);
  const int accepted = Replay("map", 400, [&](const std::string& text) {
    std::optional<json> map = eng::ParseContentJson(text, why);
    if (!map) return false;
    try {
      tiled::MapToObjects(*map, "maps/Fuzzed.json", dir, scene);
      return true;
    } catch (const eng::BuildError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Map error in maps/Fuzzed.json", 0), 0u) << e.what();
      return false;
    }
  });
  EXPECT_GT(accepted, 0);
}

TEST(ContentMutations, AnimationClips) {
  const int accepted = Replay("clip", 2000, [](const std::string& text) {
    std::string why;
    std::optional<json> doc = eng::ParseContentJson(text, why);
    if (!doc) return false;
    try {
      return eng::ParseClip(*doc, "fuzzed") != nullptr;
    } catch (const eng::ClipError&) {
      return false;
    }
  });
  EXPECT_GT(accepted, 0);
}

TEST(ContentMutations, InputScripts) {
  const int accepted = Replay("input", 3000, [](const std::string& text) {
    const eng::InputScript s = eng::ParseInputScript(text, "fuzzed.txt");
    if (!s.Ok()) {
      EXPECT_EQ(s.error.rfind("fuzzed.txt:", 0), 0u) << s.error;
    }
    return s.Ok();
  });
  EXPECT_GT(accepted, 0);
}

}  // namespace
