// Saving and loading the whole store of a finished game: every persistent key of 20 levels
// plus the player and option keys. The in-memory codec and the full trip through the data
// folder (with the sync to disk that makes a save survive a crash) are measured apart.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/foundation/FoundationTypes.h"
#include "game/persistence/Data_Manager.h"
#include "game/persistence/File_Manager.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/persistence/SaveCodec.h"

namespace {

Store FinishedGame() {
  Store s;
  s.Set("Stage_Unlock_List", {""});
  s.Set("Stage_Clear_List", {""});
  for (int stage = 1; stage <= 2; ++stage)
    for (int level = 1; level <= 10; ++level) {
      const std::string key = std::to_string(stage) + "_" + (level == 10 ? std::string("Boss") : std::to_string(level));
      s.Ensure("Stage_Unlock_List").push_back(key);
      s.Ensure("Stage_Clear_List").push_back(key);
      s.Set("Stage_ClearTime_" + key, {"123.4567"});
      s.Set("Stage_Coin_" + key, {"Gold"});
      s.Set("Stage_GoldLeaf_" + key, {"1"});
    }
  for (const char* key :
       {"Player_GoldLeaf", "Player_GoldCoin", "Player_SilverCoin", "Player_BronzeCoin", "Player_Death", "Player_Jump",
        "Player_LastStage", "Is_ViewOpening", "Option_SoundVolume", "Option_Quality", "Player_Gold", "User_Coin"})
    s.Set(key, {"12345"});
  return s;
}

void BM_EncodeFile(benchmark::State& state) {
  const Store store = FinishedGame();
  for (auto _ : state) benchmark::DoNotOptimize(savefile::EncodeFile(store, savefile::BuildKey()));
  state.counters["bytes"] = static_cast<double>(savefile::EncodeFile(store, savefile::BuildKey()).size());
  state.counters["keys"] = static_cast<double>(store.size());
}
BENCHMARK(BM_EncodeFile)->Unit(benchmark::kMicrosecond);

void BM_DecodeFile(benchmark::State& state) {
  const std::string file = savefile::EncodeFile(FinishedGame(), savefile::BuildKey());
  for (auto _ : state) benchmark::DoNotOptimize(savefile::DecodeFile(file, savefile::BuildKey()));
}
BENCHMARK(BM_DecodeFile)->Unit(benchmark::kMicrosecond);

// The game's save: Save_CurrentData2Slot("0") with its log lines, the atomic replace and
// both syncs.
void BM_SaveSlot(benchmark::State& state) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Current_Savedata = FinishedGame();
  for (auto _ : state) {
    if (!data->Save_CurrentData2Slot("0")) state.SkipWithError("the save failed");
    eng::Log::ClearCapture();
  }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond);

// Reading the slot file back into a store, as the data store's creation does.
void BM_LoadSlot(benchmark::State& state) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Current_Savedata = FinishedGame();
  data->Save_CurrentData2Slot("0");
  File_Manager* files = File_Manager::In();
  for (auto _ : state) {
    benchmark::DoNotOptimize(files->Load_File<Store>("goldleaf_0"));
    eng::Log::ClearCapture();
  }
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The types the benchmarked scenes are made of.
  eng::RegisterAudioTypes();
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();
  eng::RegisterAnimTypes();
  RegisterFoundationTypes();
  RegisterPersistenceTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
