// The fuzz target's reader entry point, run over the committed seed corpus and a fixed,
// seeded set of mutations of it. The real libFuzzer build is in fuzz/ (docs/save-file.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fuzz/SaveFileFuzz.h"
#include "tests/persistence/SaveTestSupport.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Corpus() {
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(GOLDLEAF_TEST_DIR "/../fuzz/corpus"))
    if (e.is_regular_file()) paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());  // directory order is not fixed
  std::vector<std::string> seeds;
  for (const auto& p : paths) seeds.push_back(savetest::ReadBytes(p));
  return seeds;
}

int Read(const std::string& bytes) {
  return savefuzz::ReadOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The kinds of damage libFuzzer's own mutators do most, plus splices of two seeds.
std::string Mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937& rng) {
  auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    switch (pick(7)) {
      case 0:  // flip a bit
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
        break;
      case 1:  // set a byte
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
        break;
      case 2:  // insert a byte
        s.insert(s.begin() + static_cast<long>(pick(s.size() + 1)), static_cast<char>(pick(256)));
        break;
      case 3:  // erase a run
        if (!s.empty()) {
          const size_t at = pick(s.size());
          s.erase(at, 1 + pick(std::min<size_t>(16, s.size() - at)));
        }
        break;
      case 4:  // truncate
        s.resize(pick(s.size() + 1));
        break;
      case 5:  // the length prefix, where most of the structure hangs
        if (s.size() > 22) s[22] = static_cast<char>(pick(256));
        break;
      default: {  // splice the tail of another seed
        const std::string& other = seeds[pick(seeds.size())];
        const size_t at = pick(s.size() + 1);
        s = s.substr(0, at) + other.substr(std::min(other.size(), at));
        break;
      }
    }
  }
  return s;
}

TEST(SaveReaderFuzz, TheCorpusAndSeededMutationsOfItFindNothing) {
  const std::vector<std::string> seeds = Corpus();
  ASSERT_GE(seeds.size(), 5u);
  int acceptedSeeds = 0;
  for (const std::string& seed : seeds) acceptedSeeds += Read(seed) > 0 ? 1 : 0;
  // The corpus holds good files and damaged ones.
  EXPECT_GT(acceptedSeeds, 0);
  EXPECT_LT(acceptedSeeds, static_cast<int>(seeds.size()));

  std::mt19937 rng(0x601d1eaf);
  int accepted = 0;
  const int rounds = 4000;
  for (int i = 0; i < rounds; ++i) {
    const std::string& seed = seeds[static_cast<size_t>(i) % seeds.size()];
    accepted += Read(Mutate(seed, seeds, rng)) > 0 ? 1 : 0;
  }
  // Some mutations must survive into the JSON layer for the run to mean anything.
  EXPECT_GT(accepted, rounds / 100);
}

}  // namespace
