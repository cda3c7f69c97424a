// The save file's surroundings: reads the system fails, links planted in the data folder,
// names the game left behind, and stored values of the wrong kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/foundation/Message_Manager.h"
#include "game/persistence/AtomicFile.h"
#include "game/persistence/Data_Manager.h"
#include "game/persistence/File_Manager.h"
#include "tests/persistence/SaveTestSupport.h"

namespace {

namespace fs = std::filesystem;
using savefile::Step;
using savetest::ReadBytes;
using savetest::SlotFile;
using savetest::WriteBytes;

Store Progress() {
  Store s;
  s.Set("Stage_Unlock_List", {"", "1_1", "1_2"});
  s.Set("Stage_ClearTime_1_1", {"41.5"});
  return s;
}

int PopupsSaying(const std::string& text) {
  int n = 0;
  for (const auto& p : Brindle::Message_Manager::In()->Message_List)
    if (p)
      if (auto* m = p->GetComponent<Brindle::Message>(); m && m->Content_Text && m->Content_Text->GetText() == text)
        ++n;
  return n;
}

// A good save that the system will not read (denied, failing disk, no descriptors left) is
// never replaced that run: the next saves are refused and the player is told once.
TEST(SaveEdges, AReadTheSystemFailsKeepsTheGoodFileByteForByte) {
  const std::string good = savefile::EncodeFile(Progress(), savefile::BuildKey());
  for (const Step step : {Step::Open, Step::Read})
    for (const int err : {EACCES, EIO, EMFILE}) {
      SCOPED_TRACE(std::string(step == Step::Open ? "open " : "read ") + std::strerror(err));
      eng::Harness h;
      WriteBytes(SlotFile(h), good);
      savetest::InjectFaults faults(savetest::Always(step, err));
      Data_Manager* data = Data_Manager::In();
      EXPECT_TRUE(data->Current_Savedata.empty());
      EXPECT_FALSE(eng::Log::Contains("Create save data."));
      EXPECT_EQ(eng::Log::CountPrefix("[X] Saving is off for this run: "), 1);
      data->Set_currentDATA("Player_Death", "1");
      EXPECT_FALSE(data->Save_CurrentData2Slot("0"));
      EXPECT_FALSE(data->Save_CurrentData2Slot("0"));
      EXPECT_EQ(ReadBytes(SlotFile(h)), good);
      EXPECT_FALSE(fs::exists(h.DataDir() / "goldleaf_0.dat.unreadable-1"));
      EXPECT_EQ(PopupsSaying(File_Manager::kCannotSave), 1);
    }
}

TEST(SaveEdges, AReadThatFailsOnceIsTriedAgain) {
  eng::Harness h;
  WriteBytes(SlotFile(h), savefile::EncodeFile(Progress(), savefile::BuildKey()));
  int fails = File_Manager::kReadTries - 1;
  savetest::InjectFaults faults([&fails](Step s, const fs::path&) { return s == Step::Read && fails-- > 0 ? EIO : 0; });
  Data_Manager* data = Data_Manager::In();
  EXPECT_EQ(data->Current_Savedata, Progress());
  EXPECT_TRUE(data->Save_CurrentData2Slot("0"));
}

// Whatever is planted at the temporary name, nothing outside the data folder is written.
TEST(SaveEdges, ALinkAtTheTemporaryNameIsNeverWrittenThrough) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  const fs::path outside = h.DataDir().parent_path() / ("goldleaf_target_" + std::to_string(::getpid()));
  WriteBytes(outside, "not the game's");
  fs::create_symlink(outside, h.DataDir() / "goldleaf_0.dat.tmp");
  data->Set_currentDATA("Player_Death", "2");
  EXPECT_TRUE(data->Save_CurrentData2Slot("0"));
  EXPECT_EQ(ReadBytes(outside), "not the game's");
  EXPECT_FALSE(fs::exists(fs::symlink_status(h.DataDir() / "goldleaf_0.dat.tmp")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SlotFile(h))));
  EXPECT_EQ(savefile::DecodeFile(ReadBytes(SlotFile(h)), savefile::BuildKey()), data->Current_Savedata);
  fs::remove(outside);
}

TEST(SaveEdges, TheLogIsNeverAppendedThroughALink) {
  const fs::path dir = fs::temp_directory_path() / ("goldleaf_log_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  WriteBytes(dir / "target", "kept");
  fs::create_symlink(dir / "target", dir / "goldleaf.log");
  {
    eng::Harness::Options o;
    o.dataDir = dir;
    eng::Harness h(o);
    eng::Log::Info("a line");
  }
  EXPECT_EQ(ReadBytes(dir / "target"), "kept");
  fs::remove_all(dir);
}

// What a stopped run leaves at the temporary name is cleared; a folder in the save's own place
// is not the game's to remove, so saving is refused with one word to the player.
TEST(SaveEdges, LeftoversAreClearedAndAFolderInTheWayIsTold) {
  {
    eng::Harness h;
    Data_Manager* data = Data_Manager::In();
    WriteBytes(h.DataDir() / "goldleaf_0.dat.tmp", "half a save");
    EXPECT_TRUE(data->Save_CurrentData2Slot("0"));
    fs::create_directory(h.DataDir() / "goldleaf_0.dat.tmp");
    EXPECT_TRUE(data->Save_CurrentData2Slot("0"));
    EXPECT_FALSE(fs::exists(h.DataDir() / "goldleaf_0.dat.tmp"));
  }
  eng::Harness h;
  fs::create_directories(SlotFile(h) / "photos");
  Data_Manager* data = Data_Manager::In();
  EXPECT_FALSE(eng::Log::Contains("Create save data."));
  EXPECT_FALSE(data->Save_CurrentData2Slot("0"));
  EXPECT_FALSE(data->Save_CurrentData2Slot("0"));
  EXPECT_TRUE(fs::is_directory(SlotFile(h) / "photos"));
  EXPECT_EQ(PopupsSaying(File_Manager::kCannotSave), 1);
}

// One copy is kept per failed start; only the newest few stay.
TEST(SaveEdges, OnlyTheNewestKeptCopiesStay) {
  eng::Harness h;
  for (int n = 1; n <= 999; ++n) WriteBytes(h.DataDir() / ("goldleaf_0.dat.unreadable-" + std::to_string(n)), "old");
  const std::string damaged = savetest::FileOfJson("{\"Player_Jump\":[3]}");
  WriteBytes(SlotFile(h), damaged);
  Data_Manager* data = Data_Manager::In();
  ASSERT_TRUE(data->Save_CurrentData2Slot("0"));
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(h.DataDir()))
    if (e.path().filename().string().find(".unreadable-") != std::string::npos) kept.push_back(e.path().filename());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"goldleaf_0.dat.unreadable-1000", "goldleaf_0.dat.unreadable-998",
                                            "goldleaf_0.dat.unreadable-999"}));
  EXPECT_EQ(ReadBytes(h.DataDir() / "goldleaf_0.dat.unreadable-1000"), damaged);
}

TEST(SaveEdges, AFolderSyncFailureAfterTheRenameIsNoFailedSave) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Set_currentDATA("Player_Death", "3");
  savetest::InjectFaults faults(savetest::Always(Step::SyncFolder, EIO));
  eng::Log::ClearCapture();
  EXPECT_TRUE(data->Save_CurrentData2Slot("0"));
  EXPECT_EQ(eng::Log::CountPrefix("[X] File Save: "), 0);
  EXPECT_EQ(eng::Log::CountPrefix("[!] File Save: "), 1);
  EXPECT_EQ(savefile::DecodeFile(ReadBytes(SlotFile(h)), savefile::BuildKey()), data->Current_Savedata);
}

// Values that cannot be a time or a count count as absent, and the next real one replaces them.
TEST(SaveEdges, StoredValuesOfTheWrongKind) {
  for (const char* bad : {"NaN", "abc", "-1", "0", "inf", ""}) {
    SCOPED_TRACE(bad);
    eng::Harness h;
    Store s;
    s.Set("Stage_ClearTime_1_1", {bad});
    s.Set("Player_Jump", {bad});
    s.Set("Player_Death", {});
    WriteBytes(SlotFile(h), savefile::EncodeFile(s, savefile::BuildKey()));
    Data_Manager* data = Data_Manager::In();
    EXPECT_EQ(data->Get_CurrentDATA("Stage_ClearTime_1_1"), "");  // no best
    eng::Log::ClearCapture();
    data->Plus_currentDATA("Player_Jump", "1");
    data->Plus_currentDATA("Player_Death", "1");
    EXPECT_EQ(data->Get_CurrentDATA("Player_Jump"), "1");
    EXPECT_EQ(data->Get_CurrentDATA("Player_Death"), "1");
    EXPECT_EQ(eng::Log::CountPrefix("데이터 플러스 오류:"), 0);
  }
  EXPECT_EQ(Data_Manager::TimeOf("41.5"), 41.5f);
  EXPECT_EQ(Data_Manager::CountOf("12"), 12);
  EXPECT_EQ(Data_Manager::CountOf("1.5"), std::nullopt);
}

}  // namespace
