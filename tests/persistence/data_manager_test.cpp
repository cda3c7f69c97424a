// The data store: its operations in their three forms, its start from a file or from nothing,
// and its saves.
#include "game/persistence/Data_Manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/Game_Manager.h"
#include "game/persistence/DataViewer.h"
#include "game/persistence/File_Manager.h"
#include "tests/persistence/SaveTestSupport.h"

namespace fs = std::filesystem;
using List = Store::List;
using savetest::LineIndex;
using savetest::ReadBytes;
using savetest::SlotFile;
using savetest::WriteBytes;

namespace {

// A small played-once save, used both as file content and as a slot. The lists begin with ""
// because the menu creates them with Init and an empty text before adding to them, so a store
// without that first element would not look like one the game writes.
Store Saved() {
  Store s;
  s.Set("Stage_Unlock_List", {"", "1_1", "1_2"});
  s.Set("Stage_Clear_List", {"", "1_1"});
  s.Set("Player_Jump", {"12"});
  return s;
}

// Decodes the bytes on disk without going through Data_Manager, so a save test compares what was
// really written and not the copy held in memory.
Store FileStore(eng::Harness& h) { return savefile::DecodeFile(ReadBytes(SlotFile(h)), savefile::BuildKey()); }

// ---- the operations ----

TEST(DataStore, AbsentKeysGiveEmptyResultsInEveryForm) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  Store store;
  EXPECT_EQ(data->Get_CurrentDATA("Nope"), "");
  EXPECT_EQ(Data_Manager::Get_DATA(store, "Nope"), "");
  EXPECT_FALSE(data->Get_CurrentDATAList("Nope").has_value());
  EXPECT_FALSE(Data_Manager::Get_DATAList(store, "Nope").has_value());
  // Get gives "" for an absent key, yet comparing that key with "" is false. Callers can therefore
  // tell a key that was never set from one holding the empty text.
  EXPECT_FALSE(data->isEqual_CurrentDATA("Nope", ""));
  EXPECT_FALSE(data->IsContain_CurrentDATA("Nope", ""));
  EXPECT_FALSE(data->isHigh_CurrentDATA("Nope", "0"));
  EXPECT_FALSE(Data_Manager::isHigh_DATA(store, "Nope", "0"));
  // Reads create nothing, and At least on an absent key is no error.
  EXPECT_TRUE(data->Current_Savedata.empty());
  // This prefix belongs to the error At least logs for text that is no number. Both calls above
  // passed a valid number, so a line here could only come from treating the absent key as
  // unreadable text.
  EXPECT_EQ(eng::Log::CountPrefix("데이터 최소확인 오류:"), 0);
}

TEST(DataStore, SetInitAddInsertClearRemoveAndSetList) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Set_currentDATA("A", "1");
  data->Add_currentDATA("A", "2");
  data->Set_currentDATA("A", "3");  // Set replaces the whole list
  EXPECT_EQ(data->Get_CurrentDATAList("A"), List{"3"});

  data->Init_currentDATA("A", "x");  // present: nothing
  data->Init_currentDATA("B", "x");
  EXPECT_EQ(data->Get_CurrentDATA("A"), "3");
  EXPECT_EQ(data->Get_CurrentDATA("B"), "x");

  // After the first insert the list is front, 3, so position 2 equals its size. That still counts
  // as inside: the text goes to the end and nothing is logged, as the count of 0 below checks.
  data->Insert_currentDATA("A", "front", 0);
  data->Insert_currentDATA("A", "end", 2);
  data->Insert_currentDATA("C", "only", 5);  // absent: Set, the position is ignored
  EXPECT_EQ(data->Get_CurrentDATAList("A"), (List{"front", "3", "end"}));
  EXPECT_EQ(data->Get_CurrentDATAList("C"), List{"only"});
  EXPECT_EQ(eng::Log::CountPrefix("[X] Insert "), 0);
  // C holds one element, so 0 and 1 are its valid positions. Position 9 does not lose the value;
  // it is appended and one error line tells of the wrong position.
  data->Insert_currentDATA("C", "far", 9);  // outside the list: at the end, logged
  EXPECT_EQ(data->Get_CurrentDATAList("C"), (List{"only", "far"}));
  EXPECT_EQ(eng::Log::CountPrefix("[X] Insert "), 1);

  // Add without its last argument keeps duplicates, so D becomes v, v, w. Removing v once must
  // leave v, w; a removal of all equal elements would leave only w.
  data->Add_currentDATA("D", "v");
  data->Add_currentDATA("D", "v");
  data->Add_currentDATA("D", "w");
  data->Remove_currentDATA("D", "v");  // the first equal one only
  EXPECT_EQ(data->Get_CurrentDATAList("D"), (List{"v", "w"}));
  data->Remove_currentDATA("D", "V");  // case-sensitive: nothing
  data->Remove_currentDATA("Nope", "v");
  EXPECT_EQ(data->Get_CurrentDATAList("D"), (List{"v", "w"}));

  // Clear empties the list but keeps the key, and it does not create a key that was absent. D
  // therefore still has a list, of no elements, while Nope has none.
  data->Clear_currentDATA("D");
  data->Clear_currentDATA("Nope");
  EXPECT_EQ(data->Get_CurrentDATAList("D"), List{});
  EXPECT_FALSE(data->Current_Savedata.Has("Nope"));
  // An emptied list reads as the empty text and equals nothing.
  EXPECT_EQ(data->Get_CurrentDATA("D"), "");
  EXPECT_FALSE(data->isEqual_CurrentDATA("D", ""));

  data->Set_currentDATAList("E", {"p", "q"});
  EXPECT_EQ(data->Get_CurrentDATAList("E"), (List{"p", "q"}));
  // Keys stay in the order they were first added, whatever happened to them since.
  std::vector<std::string> keys;
  // A was set twice, C came in through Insert, and D was emptied, yet each keeps its first place.
  // The order matters beyond this test: DataViewer logs the keys in it.
  for (const auto& [k, v] : data->Current_Savedata) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST(DataStore, GetListIsACopy) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Set_currentDATAList("L", {"a"});
  // The optional holds its own list. Pushing to it must not reach the store, so a caller who wants
  // a change kept has to hand the list back with Set.
  std::optional<List> copy = data->Get_CurrentDATAList("L");
  copy->push_back("b");
  EXPECT_EQ(data->Get_CurrentDATAList("L"), List{"a"});
}

TEST(DataStore, AddWithIsOnly1KeepsTheListASet) {
  Store store;
  store.Set("Stage_Unlock_List", {"", "1_1", "1_2"});
  // With true as the last argument, Add looks for an equal element first and leaves the list alone
  // if there is one. With false the same text goes in again, which gives the second 1_2 below.
  Data_Manager::Add_DATA(store, "Stage_Unlock_List", "1_2", true);
  EXPECT_EQ(*store.Find("Stage_Unlock_List"), (List{"", "1_1", "1_2"}));
  Data_Manager::Add_DATA(store, "Stage_Unlock_List", "1_2", false);
  EXPECT_EQ(*store.Find("Stage_Unlock_List"), (List{"", "1_1", "1_2", "1_2"}));
  // On an absent key the true form still creates the list; only the second call finds its value
  // there and does nothing.
  Data_Manager::Add_DATA(store, "Player_GoldCoin", "1", true);
  Data_Manager::Add_DATA(store, "Player_GoldCoin", "1", true);
  EXPECT_EQ(*store.Find("Player_GoldCoin"), List{"1"});
}

TEST(DataStore, PlusAddsAsFloatsAndKeepsOnlyTheSum) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  // The first round finds no key and stores "1" as it came; the next two parse the stored text and
  // give 1+1=2 and 2+1=3. The result is one element each time, not a growing list.
  for (const char* expected : {"1", "2", "3"}) {
    data->Plus_currentDATA("Player_Jump", "1");
    EXPECT_EQ(data->Get_CurrentDATAList("Player_Jump"), List{expected});
  }
  // Only the first element takes part: 2+1 gives 3, and x and y are dropped without being parsed.
  // That is why the error count at the end of this test can be 0.
  data->Set_currentDATAList("Two", {"2", "x", "y"});
  data->Plus_currentDATA("Two", "1");
  EXPECT_EQ(data->Get_CurrentDATAList("Two"), List{"3"});

  // The sum is made and printed as a float. In doubles, 0.1+0.2 would print as 0.30000000000000004
  // at full precision; the nearest float to the sum prints as 0.3. A whole result, such as 23
  // below, is written without a decimal point.
  data->Set_currentDATA("F", "0.1");
  data->Plus_currentDATA("F", "0.2");
  EXPECT_EQ(data->Get_CurrentDATA("F"), "0.3");
  data->Set_currentDATA("T", "23.41567");
  data->Plus_currentDATA("T", "-0.41567");
  EXPECT_EQ(data->Get_CurrentDATA("T"), "23");
  EXPECT_EQ(eng::Log::CountPrefix("데이터 플러스 오류:"), 0);
}

TEST(DataStore, PlusOnTextThatIsNoNumberLogsAndChangesNothing) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Plus_currentDATA("Word", "abc");  // absent: stored unparsed
  EXPECT_EQ(data->Get_CurrentDATAList("Word"), List{"abc"});
  // Now the key exists, so its text has to parse. It does not, and the old value stays. The error
  // line names the key and the amount to add, not the stored text that caused it.
  data->Plus_currentDATA("Word", "1");
  EXPECT_EQ(data->Get_CurrentDATAList("Word"), List{"abc"});
  EXPECT_TRUE(eng::Log::ContainsError("데이터 플러스 오류:Word,1"));

  data->Set_currentDATA("N", "2");
  data->Plus_currentDATA("N", "two");
  EXPECT_EQ(data->Get_CurrentDATA("N"), "2");
  EXPECT_TRUE(eng::Log::ContainsError("데이터 플러스 오류:N,two"));

  // A key with an empty list is not an absent key. There is no first element to add to, so Plus
  // logs an error and stores nothing, where an absent key would have taken the "1".
  data->Set_currentDATAList("Empty", {});
  data->Plus_currentDATA("Empty", "1");
  EXPECT_EQ(data->Get_CurrentDATAList("Empty"), List{});
  EXPECT_TRUE(eng::Log::ContainsError("데이터 플러스 오류:Empty,1"));
}

TEST(DataStore, AtLeastComparesAsFloats) {
  eng::Harness h;
  Store store;
  store.Set("Ten", {"10"});
  store.Set("Word", {"ten"});
  store.Set("Empty", {});
  // The limit itself counts as reached. The 9.99 case shows that numbers are compared and not
  // text: as text, "10" sorts before "9.99" and the answer would be false.
  EXPECT_TRUE(Data_Manager::isHigh_DATA(store, "Ten", "10"));
  EXPECT_TRUE(Data_Manager::isHigh_DATA(store, "Ten", "9.99"));
  EXPECT_FALSE(Data_Manager::isHigh_DATA(store, "Ten", "10.5"));
  EXPECT_EQ(eng::Log::CountPrefix("데이터 최소확인 오류:"), 0);
  EXPECT_FALSE(Data_Manager::isHigh_DATA(store, "Word", "1"));
  EXPECT_TRUE(eng::Log::ContainsError("데이터 최소확인 오류:Word,1"));
  EXPECT_FALSE(Data_Manager::isHigh_DATA(store, "Ten", "x"));
  EXPECT_TRUE(eng::Log::ContainsError("데이터 최소확인 오류:Ten,x"));
  // An empty list is logged as an error here, while an absent key gives a silent false. Code that
  // clears a counter instead of setting it to 0 would meet this error.
  EXPECT_FALSE(Data_Manager::isHigh_DATA(store, "Empty", "0"));
  EXPECT_TRUE(eng::Log::ContainsError("데이터 최소확인 오류:Empty,0"));
}

TEST(DataStore, EqualityIsExactAndCaseSensitive) {
  Store store;
  store.Set("K", {"Gold", "Silver"});
  EXPECT_TRUE(Data_Manager::isEqual_DATA(store, "K", "Gold"));
  EXPECT_FALSE(Data_Manager::isEqual_DATA(store, "K", "gold"));
  EXPECT_FALSE(Data_Manager::isEqual_DATA(store, "K", "Silver"));  // only the first element
  EXPECT_TRUE(Data_Manager::IsContain_DATA(store, "K", "Silver"));
  EXPECT_FALSE(Data_Manager::IsContain_DATA(store, "K", "Silver "));
}

TEST(DataStore, MenuStartValuesAreWrittenOnce) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  // The second pass stands for opening the menu again. Init finds its key and leaves it, and Add
  // with true finds 1_1 in the list, so the player's lists neither grow nor start over.
  for (int i = 0; i < 2; ++i) {
    data->Init_currentDATA("Stage_Unlock_List", "");
    data->Add_currentDATA("Stage_Unlock_List", "1_1", true);
    data->Init_currentDATA("Stage_Clear_List", "");
  }
  EXPECT_EQ(data->Get_CurrentDATAList("Stage_Unlock_List"), (List{"", "1_1"}));
  EXPECT_EQ(data->Get_CurrentDATAList("Stage_Clear_List"), List{""});
}

TEST(DataStore, SlotFormsOnAMissingSlot) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  // Init and Clear need the slot to exist and do not make it, which the count below checks. The
  // reads after it get the same check at their end, since a lookup with operator[] in the map
  // would quietly add an empty slot 9.
  data->Init_Data("9", "K", "v");
  data->Clear_DATA("9", "K");
  EXPECT_FALSE(data->Total_Savedata.count("9"));
  EXPECT_EQ(data->Get_DATA("9", "K"), "");
  EXPECT_FALSE(data->Get_DATAList("9", "K").has_value());
  EXPECT_FALSE(data->isEqual_DATA("9", "K", ""));
  EXPECT_FALSE(data->IsContain_DATA("9", "K", ""));
  // Without a third argument the question is whether the slot has the key at all, whatever its
  // list holds.
  EXPECT_FALSE(data->IsContain_DATA("9", "K"));
  EXPECT_FALSE(data->Total_Savedata.count("9"));

  // Set, Add and Plus make the slot first.
  data->Set_DATA("1", "S", "a");
  data->Add_DATA("2", "A", "b", true);
  data->Plus_DATA("3", "P", "4");
  EXPECT_EQ(data->Get_DATA("1", "S"), "a");
  EXPECT_EQ(data->Get_DATAList("2", "A"), List{"b"});
  EXPECT_EQ(data->Get_DATA("3", "P"), "4");
  // The first Plus on slot 3 stored "4" unparsed, as the current-data form does; this one parses
  // it and gives 4+0.5=4.5.
  data->Plus_DATA("3", "P", "0.5");
  EXPECT_EQ(data->Get_DATA("3", "P"), "4.5");
  data->Init_Data("1", "S", "z");
  data->Init_Data("1", "T", "z");
  EXPECT_EQ(data->Get_DATA("1", "S"), "a");
  EXPECT_TRUE(data->isEqual_DATA("1", "T", "z"));
  EXPECT_TRUE(data->IsContain_DATA("1", "T"));
  data->Clear_DATA("1", "T");
  EXPECT_EQ(data->Get_DATAList("1", "T"), List{});
  // None of this touched the current data.
  EXPECT_TRUE(data->Current_Savedata.empty());
}

TEST(DataStore, SlotCopiesAreDeepAndGetDataSlotIsTheSlotItself) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  // Puts the store into the slot in memory. Load_Slot then copies it into the current data, so the
  // 2_1 added there must not show up in slot 0.
  data->Set_SaveSlot("0", Saved());
  data->Load_Slot("0");
  EXPECT_TRUE(eng::Log::Contains("세이브 슬롯 로드 완료: 0"));
  data->Add_currentDATA("Stage_Unlock_List", "2_1");
  EXPECT_EQ(data->Get_DATAList("0", "Stage_Unlock_List"), (List{"", "1_1", "1_2"}));

  std::optional<Store> copy = data->Get_Slot("0");
  ASSERT_TRUE(copy.has_value());
  EXPECT_TRUE(eng::Log::Contains("세이브 슬롯 Get 완료: 0"));
  Data_Manager::Set_DATA(*copy, "Player_Jump", "99");
  EXPECT_EQ(data->Get_DATA("0", "Player_Jump"), "12");
  EXPECT_FALSE(data->Get_Slot("7").has_value());
  EXPECT_FALSE(eng::Log::Contains("세이브 슬롯 Get 완료: 7"));

  // Unlike Get_Slot, this hands out the stored slot, so writing 13 through it changes what
  // Get_DATA reads. It also makes a slot that is missing, as 5 shows below, so it cannot be used
  // to ask whether a slot exists.
  Data_Manager::Set_DATA(data->Get_DataSlot("0"), "Player_Jump", "13");
  EXPECT_EQ(data->Get_DATA("0", "Player_Jump"), "13");
  EXPECT_TRUE(data->Get_DataSlot("5").empty());
  EXPECT_TRUE(data->Total_Savedata.count("5"));

  // Loading a missing slot changes nothing.
  const Store current = data->Current_Savedata;
  // The error is logged and the current data stays whole; a load that cleared it before looking
  // for the slot would throw away unsaved progress.
  data->Load_Slot("8");
  EXPECT_TRUE(eng::Log::ContainsError("[X] Load Slot: 8"));
  EXPECT_EQ(data->Current_Savedata, current);
}

// ---- creation ----

TEST(DataStore, AFreshStartWritesAnEmptyFileAndLeavesTheStoreEmpty) {
  eng::Harness h;
  // The first In() builds the manager and runs its whole creation step, so the file and the log
  // lines checked below exist as soon as it returns, without a frame being stepped.
  Data_Manager* data = Data_Manager::In();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->gameObject().Name(), "[Data_Manager]");
  ASSERT_NE(Game_Manager::In(), nullptr);
  EXPECT_EQ(data->transform().Parent(), &Game_Manager::In()->transform());
  EXPECT_TRUE(data->gameObject().KeptAcrossLoads());
  EXPECT_EQ(data->Savedata_FileName, "goldleaf");
  EXPECT_EQ(data->Get_SaveSlotFilename("0"), "goldleaf_0");
  EXPECT_EQ(Data_Manager::In(), data);

  // Each search starts at the line found before it, which ties down the order: the file is missed,
  // an empty one is written, its creation is reported, and loading slot 0 fails because creating
  // the file did not make a slot in memory.
  const int missing = LineIndex("[-In.]Can not find save file: goldleaf_0");
  const int saved = LineIndex("파일 저장 성공: " + SlotFile(h).string(), missing);
  const int created = LineIndex("Create save data.", saved);
  const int noSlot = LineIndex("[X] Load Slot: 0", created);
  EXPECT_GE(missing, 0);
  EXPECT_GT(saved, missing);
  EXPECT_GT(created, saved);
  EXPECT_GT(noSlot, created);
  EXPECT_TRUE(eng::Log::ContainsError("[-In.]Can not find save file: goldleaf_0"));
  EXPECT_TRUE(eng::Log::ContainsError("[X] Load Slot: 0"));

  // The size follows from the layout: 23 bytes up to the text, 24 Base64 characters for one
  // 16-byte cipher block, and 1 byte for the end record, so 23+24+1=48. An empty store fits in one
  // block.
  EXPECT_EQ(fs::file_size(SlotFile(h)), 48u);
  EXPECT_EQ(FileStore(h), Store{});
  EXPECT_TRUE(data->Current_Savedata.empty());
  EXPECT_TRUE(data->Total_Savedata.empty());
  EXPECT_TRUE(data->IsSaveSlotFile_Exist("0"));
  EXPECT_FALSE(data->IsSaveSlotFile_Exist("1"));
}

TEST(DataStore, AStartFromAFileLoadsSlotZeroIntoTheCurrentData) {
  eng::Harness h;
  // The file has to be in place before the first In(), because that call reads it. The tests below
  // that start from a file keep the same order.
  WriteBytes(SlotFile(h), savefile::EncodeFile(Saved(), savefile::BuildKey()));
  Data_Manager* data = Data_Manager::In();
  const int read = LineIndex("Data has been loaded: " + SlotFile(h).string());
  const int loaded = LineIndex("Load savedata.", read);
  const int current = LineIndex("세이브 슬롯 로드 완료: 0", loaded);
  EXPECT_GE(read, 0);
  EXPECT_GT(loaded, read);
  EXPECT_GT(current, loaded);
  EXPECT_EQ(data->Current_Savedata, Saved());
  ASSERT_TRUE(data->Total_Savedata.count("0"));
  EXPECT_EQ(data->Total_Savedata["0"], Saved());
  data->Add_currentDATA("Stage_Clear_List", "1_2");
  EXPECT_EQ(data->Total_Savedata["0"], Saved());  // a deep copy
}

TEST(DataStore, WithoutIsOnlyCurrentDataTheSlotStaysOutOfTheCurrentData) {
  eng::Harness h;
  WriteBytes(SlotFile(h), savefile::EncodeFile(Saved(), savefile::BuildKey()));
  // The scene is loaded before anything calls In(), so the manager is the component from the
  // scene, with IsOnlyCurrentData set to false, and not one that In() makes with the default.
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson(
      "Boot",
      nlohmann::json::parse(
          R"({"objects":[{"name":"Store","components":[{"type":"Data_Manager","IsOnlyCurrentData":false}]}]})")));
  Data_Manager* data = Data_Manager::In();
  ASSERT_NE(data, nullptr);
  // The one from the scene, moved under the game manager.
  EXPECT_EQ(data->gameObject().Name(), "[Data_Manager]");
  EXPECT_EQ(data->transform().Parent(), &Game_Manager::In()->transform());
  EXPECT_TRUE(data->gameObject().KeptAcrossLoads());
  EXPECT_EQ(data->Total_Savedata["0"], Saved());
  EXPECT_TRUE(data->Current_Savedata.empty());
  EXPECT_FALSE(eng::Log::Contains("세이브 슬롯 로드 완료: 0"));
  // It survives a scene change.
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Next", nlohmann::json::parse(R"({"objects":[]})")));
  h.StepFrames(1);
  EXPECT_EQ(Data_Manager::In(), data);
}

TEST(DataStore, ASecondDataManagerRemovesItself) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Set_currentDATA("K", "v");
  eng::GameObject* extra = eng::CreateObject("Extra");
  // The frame that follows lets the newcomer find the existing manager and go, together with its
  // object. The data of the first must survive, and the creation line must be in the log once, so
  // the second one has not started a file of its own.
  extra->AddComponent<Data_Manager>();
  h.StepFrames(1);
  EXPECT_EQ(eng::FindObject("Extra"), nullptr);
  EXPECT_EQ(Data_Manager::In(), data);
  EXPECT_EQ(data->Get_CurrentDATA("K"), "v");
  EXPECT_EQ(eng::Log::CountPrefix("Create save data."), 1);
}

// A damaged file: the creation step stops with the failure logged, the store starts empty,
// and the file is left exactly as it was.
TEST(DataStore, DamagedFilesFailCleanlyAndAreLeftAsTheyWere) {
  // The cases below cut and change this file by position: a header of 17 bytes, the record's type
  // at 17, its object id from 18, the length prefix at 22, the text from 23, and one end byte
  // last. A change to the format moves these positions.
  const std::string good = savefile::EncodeFile(Store{{"Stage_Unlock_List", {"", "1_1"}}}, savefile::BuildKey());
  auto with = [&good](size_t at, char byte) {
    std::string s = good;
    s[at] = byte;
    return s;
  };
  auto withPrefix = [&good](std::string prefix) {
    // The good file's one-byte length prefix replaced by another.
    return good.substr(0, 22) + prefix + good.substr(23);
  };
  const savefile::Key otherKey = *savefile::KeyFromText("SomeOtherKeyText!");
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // 24 is what surrounds the text: 22 bytes before the prefix, the prefix itself and the end byte.
  // Each prefix byte carries 7 bits of the length, so a text of 128 or more would need a second
  // byte and withPrefix would cut in the wrong place.
  ASSERT_LT(good.size() - 24, 128u);  // one-byte length prefix, which withPrefix assumes
  // The cases go inward, from the container through Base64, cipher and UTF-8 to the JSON's shape,
  // so each must pass the earlier checks to reach its own. A length of text+2 reaches one byte
  // past the end record; text-4 leaves characters where that record should be. The five-byte
  // prefix decodes to 0xFFFFFFFF, which is -1 as a signed 32-bit length.
  const std::vector<Case> cases = {
      {"empty file", "", "the file is empty"},
      {"cut in the header", good.substr(0, 10), "ends inside the header"},
      {"cut after the header", good.substr(0, 17), "ends after the header"},
      {"cut in the string record", good.substr(0, 20), "ends inside the string record"},
      {"cut in the text", good.substr(0, 40), "runs past the end"},
      {"no end record", good.substr(0, good.size() - 1), "without its end record"},
      {"bytes after the end", good + "\x0b", "follow the end record"},
      {"another first record", with(0, 1), "not a serialization stream"},
      {"another stream version", with(9, 2), "unsupported stream version"},
      {"not a string record", with(17, 7), "type error"},
      {"another object id", with(18, 2), "root id"},
      {"length prefix past the end", withPrefix(std::string(1, static_cast<char>(good.size() - 24 + 2))),
       "runs past the end"},
      {"length prefix too short", withPrefix(std::string(1, static_cast<char>(good.size() - 24 - 4))),
       "follows the string"},
      {"length prefix of six bytes", withPrefix("\xff\xff\xff\xff\xff\x01"), "longer than 5 bytes"},
      {"length prefix out of range", withPrefix("\xff\xff\xff\xff\x0f"), "out of range"},
      {"a character outside Base64", with(30, '*'), "not in its alphabet"},
      {"Base64 of odd length", savefile::WrapRecords("QUJD="), "not a multiple of 4"},
      {"cipher text of 20 bytes", savefile::WrapRecords(savefile::Base64Encode(std::string(20, 'x'))),
       "not a positive multiple of 16"},
      {"no cipher text", savefile::WrapRecords(""), "not a positive multiple of 16"},
      {"another key", savefile::EncodeFile(Saved(), otherKey), "padding"},
      {"text that is not UTF-8", savetest::FileOfJson("{\"a\":[\"\xff\"]}"), "not UTF-8"},
      {"JSON that does not parse", savetest::FileOfJson("{\"a\":["), "does not parse"},
      {"JSON that is a list", savetest::FileOfJson("[\"a\"]"), "not an object"},
      {"a member that is a text", savetest::FileOfJson("{\"a\":\"b\"}"), "not a list of texts"},
      {"a list holding a number", savetest::FileOfJson("{\"a\":[1]}"), "holds a number"},
      {"a list holding a list", savetest::FileOfJson("{\"a\":[[\"x\"]]}"), "holds a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new harness for each case, since the file is read only when the manager is created; a
    // manager kept from the case before would not look at the new bytes.
    eng::Harness h;
    WriteBytes(SlotFile(h), c.bytes);
    Data_Manager* data = Data_Manager::In();
    ASSERT_NE(data, nullptr);
    // One error line has to carry both the path and the reason, so a failure can be traced to its
    // file and its cause from the log alone.
    const std::string line = savetest::LineStartingWith("[X] Can not read save file: ");
    EXPECT_NE(line.find(SlotFile(h).string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_TRUE(eng::Log::ContainsError(line));
    EXPECT_TRUE(data->Current_Savedata.empty());
    EXPECT_FALSE(data->Total_Savedata.count("0"));
    // The creation step ends there: no fresh file, no slot load.
    EXPECT_FALSE(eng::Log::Contains("Create save data."));
    EXPECT_FALSE(eng::Log::Contains("[X] Load Slot: 0"));
    EXPECT_EQ(ReadBytes(SlotFile(h)), c.bytes);
  }
}

TEST(DataStore, AnUnreadableFileIsKeptWhenTheNextSaveReplacesIt) {
  eng::Harness h;
  // This file passes the container, cipher and JSON checks and fails only because its list holds
  // the number 3 and not a text. The player's data is still in there, which is why the bytes are
  // worth keeping.
  const std::string damaged = savetest::FileOfJson("{\"Player_Jump\":[3]}");
  WriteBytes(SlotFile(h), damaged);
  Data_Manager* data = Data_Manager::In();
  data->Set_currentDATA("Is_ViewOpening", "1");
  // The save first puts the old bytes aside under a numbered name and then writes the new file, so
  // afterwards both exist: the damaged one unchanged and the new one with the current data.
  ASSERT_TRUE(data->Save_CurrentData2Slot("0"));
  const fs::path kept = h.DataDir() / "goldleaf_0.dat.unreadable-1";
  EXPECT_EQ(ReadBytes(kept), damaged);
  EXPECT_TRUE(eng::Log::Contains("[System] Kept the unreadable save file as: " + kept.string()));
  EXPECT_EQ(FileStore(h), data->Current_Savedata);
}

// ---- saving ----

TEST(DataStore, SaveAfterAFreshStartWritesTheFileWithoutMakingTheSlot) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Set_currentDATA("Is_ViewOpening", "1");
  // The fresh start has already logged the same success line for its empty file. Without clearing,
  // LineIndex would find that older line and the order check below would prove nothing about this
  // save.
  eng::Log::ClearCapture();
  ASSERT_TRUE(data->Save_CurrentData2Slot("0"));
  EXPECT_FALSE(data->Total_Savedata.count("0"));
  EXPECT_FALSE(eng::Log::Contains("세이브 슬롯 덮어쓰기 저장 완료: 0"));
  const int written = LineIndex("파일 저장 성공: " + SlotFile(h).string());
  EXPECT_GE(written, 0);
  EXPECT_GT(LineIndex("세이브 슬롯 저장 완료: 0"), written);
  EXPECT_EQ(FileStore(h), data->Current_Savedata);
}

TEST(DataStore, SaveAfterAStartFromAFileAlsoRefreshesTheSlot) {
  eng::Harness h;
  WriteBytes(SlotFile(h), savefile::EncodeFile(Saved(), savefile::BuildKey()));
  Data_Manager* data = Data_Manager::In();
  // Raises the 12 from the file to 13 in the current data only. Slot 0 exists in memory after this
  // kind of start, so the save has to bring it up to date as well as the file.
  data->Plus_currentDATA("Player_Jump", "1");
  eng::Log::ClearCapture();
  ASSERT_TRUE(data->Save_CurrentData2Slot("0"));
  const int refreshed = LineIndex("세이브 슬롯 덮어쓰기 저장 완료: 0");
  EXPECT_GE(refreshed, 0);
  EXPECT_GT(LineIndex("세이브 슬롯 저장 완료: 0"), refreshed);
  EXPECT_EQ(data->Get_DATA("0", "Player_Jump"), "13");
  EXPECT_EQ(FileStore(h), data->Current_Savedata);
  // The refreshed slot is a copy, not the current data itself.
  data->Plus_currentDATA("Player_Jump", "1");
  EXPECT_EQ(data->Get_DATA("0", "Player_Jump"), "13");
}

TEST(DataStore, SlotSavesAndTheDataReset) {
  eng::Harness h;
  WriteBytes(SlotFile(h), savefile::EncodeFile(Saved(), savefile::BuildKey()));
  Data_Manager* data = Data_Manager::In();

  // Slot 1 is not in memory, so there is nothing to write: both calls return false and neither
  // leaves a file behind. Once Set_DATA has made the slot, the same Save_Slot succeeds.
  EXPECT_FALSE(data->Save_Slot("1"));
  EXPECT_TRUE(eng::Log::ContainsError("[Fail]Save SaveSlot: 1"));
  EXPECT_FALSE(data->IsSaveSlotFile_Exist("1"));
  EXPECT_FALSE(data->Save_Game("1"));
  EXPECT_FALSE(data->IsSaveSlotFile_Exist("1"));

  data->Set_DATA("1", "K", "v");
  EXPECT_TRUE(data->Save_Slot("1"));
  EXPECT_TRUE(eng::Log::Contains("[Complete]Save SaveSlot: 1"));
  EXPECT_TRUE(data->IsSaveSlotFile_Exist("1"));
  EXPECT_EQ(savefile::DecodeFile(ReadBytes(h.DataDir() / "goldleaf_1.dat"), savefile::BuildKey()),
            (Store{{"K", {"v"}}}));

  Store other{{"X", {"y"}}};
  // Starting from the file logged a slot line with this same prefix, which would spoil the count
  // of 0. That count separates the two forms given a store: Save_Game writes without a slot line,
  // Save_Slot logs one.
  eng::Log::ClearCapture();
  EXPECT_TRUE(data->Save_Game("2", other));
  EXPECT_EQ(eng::Log::CountPrefix("세이브 슬롯"), 0);
  EXPECT_TRUE(data->Save_Slot("2", other));
  EXPECT_TRUE(eng::Log::Contains("세이브 슬롯 저장 완료: 2"));

  // The data reset: the file holds an empty store, the memory is left as it was.
  data->Initialize_Savedata();
  EXPECT_EQ(fs::file_size(SlotFile(h)), 48u);
  EXPECT_EQ(data->Current_Savedata, Saved());
  EXPECT_EQ(data->Total_Savedata["0"], Saved());
}

TEST(DataStore, AFailedSaveIsNotReportedAsDone) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  const std::string before = ReadBytes(SlotFile(h));
  // Set only after In(), whose creation step has to write the empty file that `before` holds. From
  // here on each write step fails as on a full disk, until the object goes out of scope and clears
  // the hook.
  savetest::InjectFaults full(savetest::Always(savefile::Step::Write, ENOSPC));
  data->Set_currentDATA("Player_Death", "1");
  eng::Log::ClearCapture();
  EXPECT_FALSE(data->Save_CurrentData2Slot("0"));
  EXPECT_EQ(eng::Log::CountPrefix("[X] File Save: "), 1);
  EXPECT_FALSE(eng::Log::Contains("세이브 슬롯 저장 완료: 0"));
  // The failed write must not touch the file that was there; the player keeps the last good save.
  EXPECT_EQ(ReadBytes(SlotFile(h)), before);
}

TEST(DataStore, SlotNamesThatClimbOutOfTheDataFolderAreRefused) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  eng::Log::ClearCapture();
  // With the file name's prefix this becomes goldleaf_x/../../escaped: the first .. cancels
  // goldleaf_x, the second leaves the data folder. The file would land beside that folder, which
  // is where the last check looks.
  EXPECT_FALSE(data->Save_CurrentData2Slot("x/../../escaped"));
  EXPECT_EQ(eng::Log::CountPrefix("[X] Refused file name \""), 1);
  EXPECT_FALSE(fs::exists(h.DataDir().parent_path() / "escaped.dat"));
}

TEST(DataStore, CaptureScreenshotAsksThePlatform) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  std::vector<fs::path> asked;
  // Stands in for the platform and records each path it is given, so the test can tell a request
  // that was refused early from one that reached the platform.
  h.engine().GetPlatform().captureScreen = [&asked](const fs::path& p) {
    asked.push_back(p);
    return true;
  };
  EXPECT_TRUE(data->Capture_Screenshot("Clear_1_1"));
  EXPECT_EQ(asked, std::vector<fs::path>{h.DataDir() / "Screenshot_Clear_1_1.png"});
  EXPECT_FALSE(data->Capture_Screenshot("x/../../y"));
  EXPECT_EQ(asked.size(), 1u);
  // A platform may have no screen capture. The call then returns false and logs, which with the
  // refused name before it makes the two lines counted below.
  h.engine().GetPlatform().captureScreen = nullptr;
  EXPECT_FALSE(data->Capture_Screenshot("none"));
  EXPECT_EQ(eng::Log::CountPrefix("[X] Screenshot: "), 2);
}

TEST(DataViewer, LogsEveryKeyInStoreOrderOnItsFirstFrame) {
  eng::Harness h;
  Data_Manager* data = Data_Manager::In();
  data->Set_currentDATAList("Stage_Unlock_List", {"1_1", "1_2"});
  data->Set_currentDATAList("Empty", {});
  data->Set_currentDATA("Option_SoundVolume", "1");
  eng::CreateObject("Viewer")->AddComponent<DataViewer>();
  eng::Log::ClearCapture();
  // Two frames, although the keys are logged on the first: the second shows that the listing is
  // not repeated, which the count of 1 checks.
  h.StepFrames(2);
  // Each value is followed by a comma, the last one too, so an empty list leaves just "Empty: ".
  // The indexes first+1 and first+2 demand that the lines follow each other in store order with
  // nothing between them.
  const int first = LineIndex("Stage_Unlock_List: 1_1,1_2,");
  EXPECT_GE(first, 0);
  EXPECT_EQ(LineIndex("Empty: "), first + 1);
  EXPECT_EQ(LineIndex("Option_SoundVolume: 1,"), first + 2);
  EXPECT_EQ(eng::Log::CountPrefix("Stage_Unlock_List: "), 1);
}

}  // namespace
