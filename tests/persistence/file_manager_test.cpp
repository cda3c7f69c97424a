// The save-file service: where files go, what it logs, and what survives a failed write.
#include "game/persistence/File_Manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/Game_Manager.h"
#include "tests/persistence/SaveTestSupport.h"

namespace fs = std::filesystem;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

// Builds a new Store on each call, so a test compares what it loaded with a second, equal value
// and not with the object it handed to Save_File.
Store SampleStore() {
  Store s;
  s.Set("Stage_Unlock_List", {"", "1_1"});
  s.Set("Option_SoundVolume", {"1"});
  return s;
}

// Everything under `dir` but the engine's own log file.
std::vector<std::string> FilesIn(const fs::path& dir) {
  // The recursive walk yields folders as well as files, so an empty result also proves that no
  // stray folder was made.
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() != ".log") names.push_back(fs::relative(e.path(), dir).string());
  // Directory iteration has no defined order; sorting lets callers compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// The first In() call makes the object when the scene has none, and later calls return that same
// one.
TEST(File_Manager, IsCreatedUnderTheGameManagerWithTheDataFolder) {
  eng::Harness h;
  File_Manager* files = File_Manager::In();
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->gameObject().Name(), "[File_Manager]");
  ASSERT_NE(Game_Manager::In(), nullptr);
  EXPECT_EQ(files->transform().Parent(), &Game_Manager::In()->transform());
  EXPECT_TRUE(files->gameObject().KeptAcrossLoads());
  EXPECT_EQ(files->File_Path, h.DataDir().string());
  EXPECT_EQ(File_Manager::In(), files);
  EXPECT_EQ(File_Manager::Private_Key, savefile::BuildKeyText());
}

TEST(File_Manager, TakesOneFoundInTheLoadedScene) {
  eng::Harness h;
  // The scene has to be loaded before the first In() call; otherwise In() would find no component
  // and make its own "[File_Manager]" object.
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson(
      "Files", nlohmann::json::parse(R"({"objects":[{"name":"Disk","components":[{"type":"File_Manager"}]}]})")));
  File_Manager* files = File_Manager::In();
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->gameObject().Name(), "Disk");
  EXPECT_EQ(eng::FindObject("[File_Manager]"), nullptr);
}

TEST(File_Manager, SavesLoadsAndRemovesWithItsLogLines) {
  eng::Harness h;
  File_Manager* files = File_Manager::In();
  const std::string path = (h.DataDir() / "goldleaf_0.dat").string();

  ASSERT_TRUE(files->Save_File("goldleaf_0", SampleStore()));
  EXPECT_TRUE(eng::Log::Contains("파일 저장 성공: " + path));
  EXPECT_TRUE(files->isFile("goldleaf_0"));
  // Comparing with the codec's own output works because encoding is deterministic: equal stores
  // under the same key give the same bytes.
  EXPECT_EQ(ReadBytes(path), savefile::EncodeFile(SampleStore(), savefile::BuildKey()));
  // No temporary file is left beside it.
  EXPECT_EQ(FilesIn(h.DataDir()), std::vector<std::string>{"goldleaf_0.dat"});

  std::optional<Store> back = files->Load_File<Store>("goldleaf_0");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, SampleStore());
  EXPECT_TRUE(eng::Log::Contains("Data has been loaded: " + path));

  EXPECT_TRUE(files->Remove_File("goldleaf_0"));
  EXPECT_TRUE(eng::Log::Contains("[O] File Delete: " + path));
  EXPECT_FALSE(files->isFile("goldleaf_0"));
  // Removing a file that is already gone returns false and logs an error. Loading it gives an
  // empty optional and does not throw; exceptions are for files that exist but cannot be read as
  // the wanted type.
  EXPECT_FALSE(files->Remove_File("goldleaf_0"));
  EXPECT_TRUE(eng::Log::ContainsError("[X] File Delete: " + path));
  EXPECT_FALSE(files->Load_File<Store>("goldleaf_0").has_value());
  EXPECT_TRUE(eng::Log::ContainsError("파일 불러오기 오류. 파일 없음: " + path));
}

TEST(File_Manager, StoresOtherValuesTheJsonWriterCanExpress) {
  eng::Harness h;
  File_Manager* files = File_Manager::In();
  const std::map<std::string, int> scores{{"a", 3}, {"b", -1}};
  ASSERT_TRUE(files->Save_File("scores", scores));
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside std::map<std::string, int>.
  EXPECT_EQ((files->Load_File<std::map<std::string, int>>("scores")), scores);
  // A file that holds JSON of another shape fails as the wanted type.
  EXPECT_THROW(files->Load_File<Store>("scores"), savefile::Error);
  EXPECT_EQ(File_Manager::Json2Class<std::vector<int>>("[1,2]"), (std::vector<int>{1, 2}));
  EXPECT_THROW(File_Manager::Json2Class<std::vector<int>>("[1,"), savefile::Error);
}

TEST(File_Manager, EnciphersWithTheBuildKeyAndANewCipherEachCall) {
  const std::string once = File_Manager::Encrypt_Data("{}");
  // The two bytes of "{}" come out as one 16-byte block. In Base64, 15 of those bytes fill 20
  // characters, and the last byte takes two more plus "==", which makes 24.
  EXPECT_EQ(once.size(), 24u);
  EXPECT_EQ(once.substr(22), "==");
  EXPECT_EQ(File_Manager::Encrypt_Data("{}"), once);  // no state carried between calls
  EXPECT_EQ(File_Manager::Decrypt_Data(once), "{}");
  // Private_Key is the text form of the key, so turning it back with KeyFromText must give the
  // same cipher text as Encrypt_Data.
  EXPECT_EQ(once, savefile::EncryptText("{}", *savefile::KeyFromText(File_Manager::Private_Key)));
  EXPECT_THROW(File_Manager::Decrypt_Data("not base64"), savefile::Error);
}

TEST(File_Manager, MakesTheFoldersANameNeedsAndLogsEachOnce) {
  eng::Harness h;
  File_Manager* files = File_Manager::In();
  ASSERT_TRUE(files->Save_File("a/b/c", SampleStore()));
  EXPECT_TRUE(eng::Log::Contains("[System] Create new folder: " + (h.DataDir() / "a").string()));
  EXPECT_TRUE(eng::Log::Contains("[System] Create new folder: " + (h.DataDir() / "a" / "b").string()));
  EXPECT_TRUE(fs::is_regular_file(h.DataDir() / "a" / "b" / "c.dat"));
  EXPECT_TRUE(files->isFile("a/b/c"));
  ASSERT_TRUE(files->Save_File("a/b/d", SampleStore()));
  // Still 2 after the second save: "a" and "a/b" were each logged by the first one, and "a/b/d"
  // finds both in place.
  EXPECT_EQ(eng::Log::CountPrefix("[System] Create new folder: "), 2);

  // The data folder itself is made again when it has gone.
  fs::remove_all(h.DataDir());
  ASSERT_TRUE(files->Save_File("goldleaf_0", SampleStore()));
  EXPECT_TRUE(eng::Log::Contains("[System] Create new folder: " + h.DataDir().string()));
  EXPECT_TRUE(files->isFile("goldleaf_0"));
}

TEST(File_Manager, RefusesNamesThatWouldLeaveTheDataFolder) {
  eng::Harness h;
  File_Manager* files = File_Manager::In();
  const fs::path outside = h.DataDir().parent_path();
  // The explicit length of 3 keeps the zero byte and the "b" after it; building from the bare
  // literal would stop at "a".
  const std::string nul("a\0b", 3);
  // "a/.." and "a/../b" would resolve to places inside the data folder, yet they are refused too:
  // the rule looks at ".." as a path part, not at where the whole path ends up.
  for (const std::string& name :
       {std::string("/tmp/goldleaf_refused"), std::string("../goldleaf_refused"),
        std::string("a/../../goldleaf_refused"), std::string(".."), std::string("a/.."), std::string("a/../b"), nul}) {
    SCOPED_TRACE(name);
    // Cleared for each name so that the counts below cover this one save. They are read before
    // isFile, Load_File and Remove_File run, so nothing those calls log can alter them.
    eng::Log::ClearCapture();
    EXPECT_FALSE(files->Save_File(name, SampleStore()));
    EXPECT_EQ(eng::Log::CountPrefix("[X] Refused file name \""), 1);
    EXPECT_EQ(eng::Log::CountPrefix("파일 저장 성공: "), 0);
    EXPECT_FALSE(files->isFile(name));
    EXPECT_FALSE(files->Load_File<Store>(name).has_value());
    EXPECT_FALSE(files->Remove_File(name));
  }
  EXPECT_FALSE(fs::exists("/tmp/goldleaf_refused.dat"));
  EXPECT_FALSE(fs::exists(outside / "goldleaf_refused.dat"));
  // This also shows that refusal comes before any folder is made: "a/../../goldleaf_refused" left
  // no "a" behind.
  EXPECT_EQ(FilesIn(h.DataDir()), std::vector<std::string>{});
  // Dots inside a name are only dots.
  EXPECT_TRUE(files->Save_File("..x", SampleStore()));
  EXPECT_TRUE(files->Save_File("x../y..", SampleStore()));
  // ".dat" is appended to the whole name, so "y.." becomes "y...dat".
  EXPECT_TRUE(fs::is_regular_file(h.DataDir() / "x.." / "y...dat"));
}

// Each way a write can fail leaves the old file byte for byte as it was.
TEST(File_Manager, AFailedWriteLeavesTheOldFileAsItWas) {
  struct Case {
    const char* what;
    const char* name;
    // Runs between a good save and the one that must fail. Lambdas without captures convert to
    // this plain function pointer. The folders put in the way hold a child, so a plain remove
    // cannot clear them.
    void (*obstruct)(const fs::path& dir);
    const char* logPrefix;
  };
  const Case cases[] = {
      {"the temporary file cannot be made", "goldleaf_0",
       [](const fs::path& dir) { fs::create_directories(dir / "goldleaf_0.dat.tmp" / "someone's"); },
       "[X] File Save: "},
      {"the file's place is a folder", "slot",
       [](const fs::path& dir) {
         fs::remove(dir / "slot.dat");
         fs::create_directories(dir / "slot.dat" / "inside");
       },
       "[X] File Save: "},
      {"a sub-folder's place is a file", "sub/x",
       [](const fs::path& dir) {
         fs::remove_all(dir / "sub");
         savetest::WriteBytes(dir / "sub", "in the way");
       },
       "[X] Create folder: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Harness h;
    File_Manager* files = File_Manager::In();
    Store before;
    before.Set("Player_Death", {"4"});
    ASSERT_TRUE(files->Save_File(c.name, before));
    const fs::path path = h.DataDir() / (std::string(c.name) + ".dat");
    const std::string oldBytes = fs::is_regular_file(path) ? ReadBytes(path) : std::string();
    c.obstruct(h.DataDir());
    // Drops the success line of the first save, which would otherwise break the zero count below.
    eng::Log::ClearCapture();

    EXPECT_FALSE(files->Save_File(c.name, SampleStore()));
    EXPECT_EQ(eng::Log::CountPrefix(c.logPrefix), 1);
    EXPECT_EQ(eng::Log::CountPrefix("파일 저장 성공: "), 0);
    // Only the first case still has a regular file here; the other two obstructions took the old
    // file away themselves, so there are no bytes to compare.
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadBytes(path), oldBytes);
    }
  }
  // After a full disk the temporary name is cleared away, and the next save goes through.
  eng::Harness h;
  File_Manager* files = File_Manager::In();
  ASSERT_TRUE(files->Save_File("goldleaf_0", Store{}));
  {
    // Each write step reports a full disk while this object lives. The inner block ends it, so the
    // later save runs without faults.
    savetest::InjectFaults full(savetest::Always(savefile::Step::Write, ENOSPC));
    EXPECT_FALSE(files->Save_File("goldleaf_0", SampleStore()));
  }
  // symlink_status looks at the name itself, so even a dangling link left there would count as
  // existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(h.DataDir() / "goldleaf_0.dat.tmp")));
  // An empty optional never equals a Store, so this also fails if nothing was loaded.
  EXPECT_EQ(files->Load_File<Store>("goldleaf_0"), Store{});
  EXPECT_TRUE(files->Save_File("goldleaf_0", SampleStore()));
  EXPECT_EQ(files->Load_File<Store>("goldleaf_0"), SampleStore());
}

TEST(File_Manager, AFileThatFailedToLoadIsKeptBesideItselfBeforeItIsReplaced) {
  eng::Harness h;
  File_Manager* files = File_Manager::In();
  const fs::path path = h.DataDir() / "goldleaf_0.dat";
  // Valid JSON, but the list holds a number where a Store holds strings, so loading it as a Store
  // throws.
  const std::string damaged = savetest::FileOfJson("{\"a\":[1]}");
  WriteBytes(path, damaged);
  EXPECT_THROW(files->Load_File<Store>("goldleaf_0"), savefile::Error);
  // The failed load itself changes nothing on disk; the damaged bytes are set aside by the next
  // Save_File.
  EXPECT_EQ(ReadBytes(path), damaged);

  ASSERT_TRUE(files->Save_File("goldleaf_0", SampleStore()));
  const fs::path kept = h.DataDir() / "goldleaf_0.dat.unreadable-1";
  EXPECT_EQ(ReadBytes(kept), damaged);
  EXPECT_TRUE(eng::Log::Contains("[System] Kept the unreadable save file as: " + kept.string()));
  // This load succeeds, so the save that follows replaces the file without keeping a copy.
  EXPECT_EQ(files->Load_File<Store>("goldleaf_0"), SampleStore());
  // Only once: the file it keeps now is the one just written.
  ASSERT_TRUE(files->Save_File("goldleaf_0", Store{}));
  EXPECT_FALSE(fs::exists(h.DataDir() / "goldleaf_0.dat.unreadable-2"));

  // A later damaged file takes the next free name.
  WriteBytes(path, "garbage");
  EXPECT_THROW(files->Load_File<Store>("goldleaf_0"), savefile::Error);
  ASSERT_TRUE(files->Save_File("goldleaf_0", Store{}));
  // "-1" is already taken by the first damaged file, so the number moves on to 2 and the earlier
  // copy is not overwritten.
  EXPECT_EQ(ReadBytes(h.DataDir() / "goldleaf_0.dat.unreadable-2"), "garbage");
  EXPECT_EQ(ReadBytes(kept), damaged);
}

}  // namespace
