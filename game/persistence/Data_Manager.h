// The data store: everything that must survive a restart, as text. It holds the current data,
// which the rest of the game reads and writes, and the save slots, each a store mirroring one
// save file (the game uses slot "0"). Writers that need their change on disk call
// Save_CurrentData2Slot("0"); nothing is saved when the application quits.
//
// Each value operation comes in up to three forms: on the current data, on a given store, and
// on a named slot. Absent keys and slots never fail: Get gives "", Get list gives nothing,
// the tests give false. Numbers are stored as text (eng::FloatToText) and parsed as floats.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/persistence/Store.h"

class Data_Manager : public eng::Component {
 public:
  using List = Store::List;

  // The instance: one found in the loaded scenes, else a new one, whose creation has loaded
  // the save file before this returns. Nothing once the engine is shutting down.
  static Data_Manager* In();

  // Base name of the save files: the package identifier after its last ".".
  std::string Savedata_FileName;
  // When true, slot "0" is copied into the current data at creation.
  bool IsOnlyCurrentData = true;
  // Slots foreseen; nothing reads it.
  int Savedata_SlotCount = 3;
  Store Current_Savedata;
  std::map<std::string, Store> Total_Savedata;

  // Becomes the instance under the game manager's object and loads slot "0" from its file;
  // a second one destroys its own object instead.
  void Awake() override;

  // ---- current data ----
  void Set_currentDATA(const std::string& _name, const std::string& _content);
  void Init_currentDATA(const std::string& _name, const std::string& _content);
  void Add_currentDATA(const std::string& _name, const std::string& _content, bool _isOnly1 = false);
  // Key present: inserts at `_index` (clamped to the list, logged when outside it). Absent: Set.
  void Insert_currentDATA(const std::string& _name, const std::string& _content, int _index);
  void Plus_currentDATA(const std::string& _name, const std::string& _content);
  void Clear_currentDATA(const std::string& _name);
  void Remove_currentDATA(const std::string& _name, const std::string& _content);
  std::string Get_CurrentDATA(const std::string& _name) const;
  std::optional<List> Get_CurrentDATAList(const std::string& _name) const;
  void Set_currentDATAList(const std::string& _name, List _list);
  bool isEqual_CurrentDATA(const std::string& _name, const std::string& _content) const;
  bool isHigh_CurrentDATA(const std::string& _name, const std::string& _content) const;
  bool IsContain_CurrentDATA(const std::string& _name, const std::string& _content) const;

  // ---- a given store ----
  // The key's list becomes exactly [_content].
  static void Set_DATA(Store& _Data, const std::string& _name, const std::string& _content);
  // Absent: Set. Present: appends, unless `_isOnly1` and the list already holds `_content`.
  static void Add_DATA(Store& _Data, const std::string& _name, const std::string& _content, bool _isOnly1 = false);
  // Absent: Set with the text unparsed. Present: first element + `_content` as floats becomes
  // the only element. A text that does not parse, or an empty list, changes nothing (logged).
  static void Plus_DATA(Store& _Data, const std::string& _name, const std::string& _content);
  // Empties the key's list; the key stays.
  static void Clear_DATA(Store& _Data, const std::string& _name);
  // Removes the first element equal to `_content`.
  static void Remove_DATA(Store& _Data, const std::string& _name, const std::string& _content);
  // The first element; "" when the key is absent or its list empty.
  static std::string Get_DATA(const Store& _Data, const std::string& _name);
  // A copy of the key's list.
  static std::optional<List> Get_DATAList(const Store& _Data, const std::string& _name);
  static void Set_DATAList(Store& _Data, const std::string& _name, List _list);
  // The first element equals `_content` exactly.
  static bool isEqual_DATA(const Store& _Data, const std::string& _name, const std::string& _content);
  // The first element, as a float, is at least `_content`'s; false (logged) when either does
  // not parse or the list is empty.
  static bool isHigh_DATA(const Store& _Data, const std::string& _name, const std::string& _content);
  // Some element equals `_content` exactly.
  static bool IsContain_DATA(const Store& _Data, const std::string& _name, const std::string& _content);

  // ---- a named slot (Set, Add and Plus create a missing slot; the others leave it absent) ----
  void Set_DATA(const std::string& _slot, const std::string& _name, const std::string& _content);
  void Init_Data(const std::string& _slot, const std::string& _name, const std::string& _content);
  void Add_DATA(const std::string& _slot, const std::string& _name, const std::string& _content, bool _isOnly1 = false);
  void Plus_DATA(const std::string& _slotName, const std::string& _name, const std::string& _content);
  void Clear_DATA(const std::string& _slot, const std::string& _name);
  std::string Get_DATA(const std::string& _slotName, const std::string& _name) const;
  std::optional<List> Get_DATAList(const std::string& _slotName, const std::string& _name) const;
  bool isEqual_DATA(const std::string& _slot, const std::string& _name, const std::string& _content) const;
  bool IsContain_DATA(const std::string& _slotName, const std::string& _name, const std::string& _content) const;
  // The slot exists and holds the key.
  bool IsContain_DATA(const std::string& _slotName, const std::string& _name) const;

  // ---- slots and files ----
  // "<Savedata_FileName>_<slot>", the name File_Manager gives ".dat".
  std::string Get_SaveSlotFilename(const std::string& _slotName) const;
  bool IsSaveSlotFile_Exist(const std::string& _slotName) const;
  void Set_SaveSlot(const std::string& _slotName, Store _Data);
  // The slot's own store, made empty first when absent.
  Store& Get_DataSlot(const std::string& _slotName);
  // A deep copy of the slot's store (logged); nothing when absent.
  std::optional<Store> Get_Slot(const std::string& _name);
  // The current data becomes a deep copy of the slot; logs an error when the slot is absent.
  void Load_Slot(const std::string& _name);
  // The game's save: refreshes the slot from the current data when it exists, and in every
  // case writes the current data to the slot's file. True when the file was written.
  bool Save_CurrentData2Slot(const std::string& _slotName);
  // Writes the slot's store to its file; logs an error and writes nothing when it is absent.
  bool Save_Slot(const std::string& _slotName);
  // Writes `_Data` to the slot's file.
  bool Save_Slot(const std::string& _slotName, const Store& _Data);
  // As Save_Slot, without a log line of their own.
  bool Save_Game(const std::string& _name, const Store& _Data);
  bool Save_Game(const std::string& _name);
  // Writes an empty store to the file of slot "0"; the current data and slots stay.
  void Initialize_Savedata();
  // A stored clear time as seconds: a finite number above 0; nothing for any other text.
  static std::optional<float> TimeOf(const std::string& text);
  static constexpr const char* kClearTimePrefix = "Stage_ClearTime_";
  // A stored count: a whole number of 0 or more; nothing for any other text.
  static std::optional<int> CountOf(const std::string& text);
  // The counts the game adds to one step at a time.
  static constexpr const char* kCounters[] = {"Player_Jump", "Player_Death", "Player_GoldLeaf"};

  // Asks the engine for "Screenshot_<_name>.png" in the data folder; false (logged) when it
  // cannot. The data is not touched.
  bool Capture_Screenshot(const std::string& _name);

 private:
  void LoadSaveFile();
  // Best times that cannot be times ("NaN", "abc", "-1") are emptied: they would never be
  // beaten, and would hide the best from the HUD. Counts that are no counts start from 0
  // rather than fail at every step.
  static void DropImpossibleValues(Store& store);
  bool WriteSlotFile(const std::string& slot, const Store& data);
  static inline eng::Handle<Data_Manager> instance_;
};
