/*
 * Keeps the game's lasting values as lists of text under keys, in a current store and a map of
 * slot stores, and passes them to and from disk through File_Manager. Awake names the save files
 * and runs LoadSaveFile, which reads slot "0", repairs impossible values and, with
 * IsOnlyCurrentData, copies the slot into the current data. Play then changes the current data in
 * memory until Save_CurrentData2Slot writes it out. Operations on the current data or a named slot
 * pick the store and largely leave the list and number rules to the static forms.
 */
#include "game/persistence/Data_Manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Game_Manager.h"
#include "game/persistence/AtomicFile.h"
#include "game/persistence/File_Manager.h"

GL_REFLECT(Data_Manager) {
  r.Field("IsOnlyCurrentData", &Data_Manager::IsOnlyCurrentData);
  r.Field("Savedata_SlotCount", &Data_Manager::Savedata_SlotCount);
  r.Op("Save_CurrentData2Slot", &Data_Manager::Save_CurrentData2Slot);
  r.Op("Load_Slot", &Data_Manager::Load_Slot);
  r.Op("Initialize_Savedata", &Data_Manager::Initialize_Savedata);
  r.Op("Capture_Screenshot", &Data_Manager::Capture_Screenshot);
}

namespace {

// The slot read at creation and the one Initialize_Savedata writes.
const std::string kMainSlot = "0";

// The float a stored text or an argument stands for, or why it stands for none.
std::optional<float> Number(const std::string& text, std::string& why) {
  std::optional<float> v = eng::ParseFloat(text);
  // `why` is touched only on failure, so Plus_DATA and isHigh_DATA can use one string for two
  // parses and log the one that failed.
  if (!v) why = "\"" + text + "\" is not a number";
  return v;
}

// The failure line exactly as the game's log readers expect it, then what went wrong.
void LogFailure(const char* prefix, const std::string& name, const std::string& content, const std::string& why) {
  eng::Log::Error(prefix + name + "," + content);
  eng::Log::Error(why);
}

}  // namespace

// ---- creation ----

Data_Manager* Data_Manager::In() {
  if (Data_Manager* known = instance_.Get()) return known;
  if (Data_Manager* found = eng::FindObjectOfType<Data_Manager>()) {
    instance_ = found;
    return found;
  }
  // Nothing new is created during shutdown, so callers have to check the result for null.
  if (eng::Engine::Current().ShuttingDown()) return nullptr;
  eng::CreateObject("[Data_Manager]")->AddComponent<Data_Manager>();
  // Awake sets the handle while the component is being added, so it is read back from there.
  return instance_.Get();
}

void Data_Manager::Awake() {
  // This component is among those counted, so 2 means that another one exists.
  if (eng::FindObjectsOfType<Data_Manager>().size() >= 2) {
    // A second store would save over the first one's file; this one goes, unused.
    eng::Destroy(&gameObject());
    return;
  }
  // Set before the game manager is asked for and the file is read, so that a call to In() from
  // there finds this instance and does not create a second.
  instance_ = this;
  Game_Manager* game = Game_Manager::In();
  eng::GameObject& own = gameObject();
  // Goes under the game manager unless both share an object or the game manager already sits below
  // this one; parenting to its own descendant would close a loop in the hierarchy. In those cases,
  // and without a game manager, this object is kept across loads itself.
  if (game && &game->gameObject() != &own && !game->transform().IsChildOf(own.transform())) {
    own.SetName("[Data_Manager]");
    own.transform().SetParent(&game->transform(), false);
  } else {
    if (!game) own.SetName("[Data_Manager]");
    eng::KeepAcrossLoads(&own);
  }

  const std::string& package = eng::Engine::Current().GetPlatform().packageId;
  const std::size_t dot = package.rfind('.');
  // "org.sample.game" gives "game", so slot "0" is saved as "game_0"; an identifier without a dot
  // is used whole.
  Savedata_FileName = dot == std::string::npos ? package : package.substr(dot + 1);

  // Has to follow the line above, since the slot's file name is built from Savedata_FileName.
  LoadSaveFile();
}

void Data_Manager::LoadSaveFile() {
  File_Manager* files = File_Manager::In();
  if (!files) return;
  const std::string fileName = Get_SaveSlotFilename(kMainSlot);
  std::string why;
  File_Manager::FileState state = files->StateOf(fileName, &why);
  // The look above counts as the first try, so the file is looked at kReadTries times at most.
  // Only Failed is tried again; the other states are taken as final.
  for (int attempt = 1; state == File_Manager::FileState::Failed && attempt < File_Manager::kReadTries; ++attempt)
    state = files->StateOf(fileName, &why);
  if (state == File_Manager::FileState::Failed || state == File_Manager::FileState::InTheWay) {
    // Whatever is there may hold the player's progress: a fresh store must not replace it.
    eng::Log::Error("[X] Can not read save file: " + fileName + ": " + why);
    files->RefuseSaving(fileName, why);
    return;
  }
  if (state == File_Manager::FileState::Present) {
    std::optional<Store> loaded;
    try {
      loaded = files->Load_File<Store>(fileName);
    } catch (const savefile::Error& e) {
      // The store starts empty; the file stays until the next save keeps it aside.
      eng::Log::Error(std::string("[X] Can not read save file: ") + e.what());
      return;
    }
    if (!loaded) return;  // gone between the two looks; Load_File has said so
    // Done before the store becomes the slot, so both the slot and the current data copied from it
    // get the repaired values. The file keeps the old ones until the next save.
    DropImpossibleValues(*loaded);
    Set_SaveSlot(kMainSlot, std::move(*loaded));
    eng::Log::Info("Load savedata.");
  } else {
    eng::Log::Error("[-In.]Can not find save file: " + fileName);
    Initialize_Savedata();
    eng::Log::Info("Create save data.");
  }
  // When the flag is off, the values read stay in the slot and the current data starts empty.
  if (IsOnlyCurrentData) Load_Slot(kMainSlot);
}

void Data_Manager::DropImpossibleValues(Store& store) {
  // Keys are gathered first and changed after the walk, so the store is not altered while it is
  // being iterated.
  std::vector<std::string> times, counts;
  for (const auto& [key, list] : store) {
    // rfind from position 0 tests whether the key starts with the prefix. An empty list already
    // means no time and is left alone.
    if (key.rfind(kClearTimePrefix, 0) == 0 && !list.empty() && !TimeOf(list.front())) times.push_back(key);
    const bool counter = std::find(std::begin(kCounters), std::end(kCounters), key) != std::end(kCounters);
    // Unlike for times, an empty list is bad here: Plus_DATA refuses one, so the counter would
    // never move again. A counter whose key is absent is not visited, and its first Plus_DATA
    // creates it.
    if (counter && (list.empty() || !CountOf(list.front()))) counts.push_back(key);
  }
  for (const std::string& key : times) {
    // Logged before the change, while the rejected text can still be read from the store.
    eng::Log::Error("[X] " + key + ": \"" + Get_DATA(store, key) + "\" is no clear time; counted as none");
    Clear_DATA(store, key);
  }
  // A count that is none starts again from nothing, as an absent one does on its first step.
  for (const std::string& key : counts) {
    eng::Log::Error("[X] " + key + ": \"" + Get_DATA(store, key) + "\" is no count; counted from 0");
    Set_DATA(store, key, "0");
  }
}

std::optional<int> Data_Manager::CountOf(const std::string& text) {
  const std::optional<int> v = eng::ParseInt(text);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

std::optional<float> Data_Manager::TimeOf(const std::string& text) {
  const std::optional<float> v = eng::ParseFloat(text);
  // isfinite turns away NaN and infinity; the last test turns away 0 and negative numbers.
  if (!v || !std::isfinite(*v) || !(*v > 0)) return std::nullopt;
  return v;
}

// ---- a given store ----

void Data_Manager::Set_DATA(Store& _Data, const std::string& _name, const std::string& _content) {
  _Data.Set(_name, {_content});
}

void Data_Manager::Add_DATA(Store& _Data, const std::string& _name, const std::string& _content, bool _isOnly1) {
  List* list = _Data.Find(_name);
  if (!list) return Set_DATA(_Data, _name, _content);
  // Compared as text, so "1" and "1.0" are different entries. Duplicates already in the list stay.
  if (_isOnly1 && std::find(list->begin(), list->end(), _content) != list->end()) return;
  list->push_back(_content);
}

void Data_Manager::Plus_DATA(Store& _Data, const std::string& _name, const std::string& _content) {
  List* list = _Data.Find(_name);
  // The text is stored as given, even if it is no number; that only shows at the next Plus_DATA,
  // which then fails to parse it.
  if (!list) return Set_DATA(_Data, _name, _content);
  std::string why;
  // `added` is filled only after `stored` has parsed, so testing `added` alone covers both. With
  // ["2", "7"] and "3" the list becomes the single sum of 2 and 3, and "7" is dropped. The sum is
  // a float, exact for whole numbers only up to 16777216.
  std::optional<float> stored, added;
  if (list->empty()) {
    why = "the list of \"" + _name + "\" is empty";
  } else {
    stored = Number(list->front(), why);
    if (stored) added = Number(_content, why);
  }
  if (!added) return LogFailure("데이터 플러스 오류:", _name, _content, why);
  *list = {eng::FloatToText(*stored + *added)};
}

void Data_Manager::Clear_DATA(Store& _Data, const std::string& _name) {
  // Since the key stays, Has still finds it, and Init_currentDATA will not put a default back.
  if (List* list = _Data.Find(_name)) list->clear();
}

void Data_Manager::Remove_DATA(Store& _Data, const std::string& _name, const std::string& _content) {
  List* list = _Data.Find(_name);
  if (!list) return;
  // One call removes one element: taking "a" from ["a", "b", "a"] leaves ["b", "a"]. Removing the
  // last element leaves the key with an empty list.
  if (auto it = std::find(list->begin(), list->end(), _content); it != list->end()) list->erase(it);
}

std::string Data_Manager::Get_DATA(const Store& _Data, const std::string& _name) {
  const List* list = _Data.Find(_name);
  // An absent key, an empty list and a stored "" all read the same; Get_DATAList tells them apart.
  return list && !list->empty() ? list->front() : std::string();
}

std::optional<Data_Manager::List> Data_Manager::Get_DATAList(const Store& _Data, const std::string& _name) {
  // The caller gets a copy, so changes to it reach the store only through Set_DATAList.
  if (const List* list = _Data.Find(_name)) return *list;
  return std::nullopt;
}

void Data_Manager::Set_DATAList(Store& _Data, const std::string& _name, List _list) {
  _Data.Set(_name, std::move(_list));
}

bool Data_Manager::isEqual_DATA(const Store& _Data, const std::string& _name, const std::string& _content) {
  const List* list = _Data.Find(_name);
  // A comparison of text: "1" does not equal "1.0" here, while isHigh_DATA compares the two as
  // numbers.
  return list && !list->empty() && list->front() == _content;
}

bool Data_Manager::isHigh_DATA(const Store& _Data, const std::string& _name, const std::string& _content) {
  const List* list = _Data.Find(_name);
  // An absent key is an ordinary no and is not logged; an empty list or a text that does not parse
  // is.
  if (!list) return false;
  std::string why;
  std::optional<float> stored, least;
  if (list->empty()) {
    why = "the list of \"" + _name + "\" is empty";
  } else {
    stored = Number(list->front(), why);
    if (stored) least = Number(_content, why);
  }
  // `least` has a value only if both texts parsed, so `stored` can be read below. Equal numbers
  // pass: "3" against "3" is true.
  if (!least) {
    LogFailure("데이터 최소확인 오류:", _name, _content, why);
    return false;
  }
  return *stored >= *least;
}

bool Data_Manager::IsContain_DATA(const Store& _Data, const std::string& _name, const std::string& _content) {
  const List* list = _Data.Find(_name);
  return list && std::find(list->begin(), list->end(), _content) != list->end();
}

// ---- current data ----

void Data_Manager::Set_currentDATA(const std::string& _name, const std::string& _content) {
  Set_DATA(Current_Savedata, _name, _content);
}

void Data_Manager::Init_currentDATA(const std::string& _name, const std::string& _content) {
  // A key with an empty list counts as present and gets no default.
  if (!Current_Savedata.Has(_name)) Set_DATA(Current_Savedata, _name, _content);
}

void Data_Manager::Add_currentDATA(const std::string& _name, const std::string& _content, bool _isOnly1) {
  Add_DATA(Current_Savedata, _name, _content, _isOnly1);
}

void Data_Manager::Insert_currentDATA(const std::string& _name, const std::string& _content, int _index) {
  List* list = Current_Savedata.Find(_name);
  if (!list) return Set_DATA(Current_Savedata, _name, _content);
  const int size = static_cast<int>(list->size());
  // An index equal to the size is valid and appends. A list of 2 takes 0 to 2; 5 is moved to 2 and
  // -1 to 0.
  if (_index < 0 || _index > size) {
    eng::Log::Error("[X] Insert " + _name + ": position " + std::to_string(_index) + " is outside 0.." +
                    std::to_string(size) + "; inserted at the nearest end");
    _index = std::clamp(_index, 0, size);
  }
  list->insert(list->begin() + _index, _content);
}

void Data_Manager::Plus_currentDATA(const std::string& _name, const std::string& _content) {
  Plus_DATA(Current_Savedata, _name, _content);
}

void Data_Manager::Clear_currentDATA(const std::string& _name) { Clear_DATA(Current_Savedata, _name); }

void Data_Manager::Remove_currentDATA(const std::string& _name, const std::string& _content) {
  Remove_DATA(Current_Savedata, _name, _content);
}

std::string Data_Manager::Get_CurrentDATA(const std::string& _name) const { return Get_DATA(Current_Savedata, _name); }

std::optional<Data_Manager::List> Data_Manager::Get_CurrentDATAList(const std::string& _name) const {
  return Get_DATAList(Current_Savedata, _name);
}

void Data_Manager::Set_currentDATAList(const std::string& _name, List _list) {
  Set_DATAList(Current_Savedata, _name, std::move(_list));
}

bool Data_Manager::isEqual_CurrentDATA(const std::string& _name, const std::string& _content) const {
  return isEqual_DATA(Current_Savedata, _name, _content);
}

bool Data_Manager::isHigh_CurrentDATA(const std::string& _name, const std::string& _content) const {
  return isHigh_DATA(Current_Savedata, _name, _content);
}

bool Data_Manager::IsContain_CurrentDATA(const std::string& _name, const std::string& _content) const {
  return IsContain_DATA(Current_Savedata, _name, _content);
}

// ---- a named slot ----

void Data_Manager::Set_DATA(const std::string& _slot, const std::string& _name, const std::string& _content) {
  // The index operator creates a missing slot, but only in memory; its file appears when the slot
  // is saved.
  Set_DATA(Total_Savedata[_slot], _name, _content);
}

void Data_Manager::Init_Data(const std::string& _slot, const std::string& _name, const std::string& _content) {
  auto it = Total_Savedata.find(_slot);
  // Unlike Set_DATA, a default is not written to a missing slot, and no slot is created for it.
  if (it != Total_Savedata.end() && !it->second.Has(_name)) Set_DATA(it->second, _name, _content);
}

void Data_Manager::Add_DATA(const std::string& _slot, const std::string& _name, const std::string& _content,
                            bool _isOnly1) {
  Add_DATA(Total_Savedata[_slot], _name, _content, _isOnly1);
}

void Data_Manager::Plus_DATA(const std::string& _slotName, const std::string& _name, const std::string& _content) {
  Plus_DATA(Total_Savedata[_slotName], _name, _content);
}

void Data_Manager::Clear_DATA(const std::string& _slot, const std::string& _name) {
  if (auto it = Total_Savedata.find(_slot); it != Total_Savedata.end()) Clear_DATA(it->second, _name);
}

std::string Data_Manager::Get_DATA(const std::string& _slotName, const std::string& _name) const {
  // find is used because the index operator would create the slot just by reading it.
  auto it = Total_Savedata.find(_slotName);
  return it == Total_Savedata.end() ? std::string() : Get_DATA(it->second, _name);
}

std::optional<Data_Manager::List> Data_Manager::Get_DATAList(const std::string& _slotName,
                                                             const std::string& _name) const {
  auto it = Total_Savedata.find(_slotName);
  if (it == Total_Savedata.end()) return std::nullopt;
  return Get_DATAList(it->second, _name);
}

bool Data_Manager::isEqual_DATA(const std::string& _slot, const std::string& _name, const std::string& _content) const {
  auto it = Total_Savedata.find(_slot);
  return it != Total_Savedata.end() && isEqual_DATA(it->second, _name, _content);
}

bool Data_Manager::IsContain_DATA(const std::string& _slotName, const std::string& _name,
                                  const std::string& _content) const {
  auto it = Total_Savedata.find(_slotName);
  return it != Total_Savedata.end() && IsContain_DATA(it->second, _name, _content);
}

bool Data_Manager::IsContain_DATA(const std::string& _slotName, const std::string& _name) const {
  auto it = Total_Savedata.find(_slotName);
  return it != Total_Savedata.end() && it->second.Has(_name);
}

// ---- slots and files ----

std::string Data_Manager::Get_SaveSlotFilename(const std::string& _slotName) const {
  return Savedata_FileName + "_" + _slotName;
}

bool Data_Manager::IsSaveSlotFile_Exist(const std::string& _slotName) const {
  File_Manager* files = File_Manager::In();
  // Asks for the file, not the slot in memory: a slot can exist without a file, and a file without
  // a loaded slot.
  return files && files->isFile(Get_SaveSlotFilename(_slotName));
}

void Data_Manager::Set_SaveSlot(const std::string& _slotName, Store _Data) {
  // Replaces the slot's whole store in memory, with no merging by key; the file is not written.
  Total_Savedata[_slotName] = std::move(_Data);
}

// The reference stays good when other slots are added, as a std::map does not move its entries.
// Changes made through it need a Save_Slot to reach the disk.
Store& Data_Manager::Get_DataSlot(const std::string& _slotName) { return Total_Savedata[_slotName]; }

std::optional<Store> Data_Manager::Get_Slot(const std::string& _name) {
  auto it = Total_Savedata.find(_name);
  if (it == Total_Savedata.end()) return std::nullopt;
  eng::Log::Info("세이브 슬롯 Get 완료: " + _name);
  return it->second;
}

void Data_Manager::Load_Slot(const std::string& _name) {
  auto it = Total_Savedata.find(_name);
  // On a missing slot the current data is kept as it was. On success, whatever was in it and not
  // saved is lost.
  if (it == Total_Savedata.end()) {
    eng::Log::Error("[X] Load Slot: " + _name);
    return;
  }
  Current_Savedata.Clear();
  Current_Savedata = it->second;
  eng::Log::Info("세이브 슬롯 로드 완료: " + _name);
}

bool Data_Manager::Save_CurrentData2Slot(const std::string& _slotName) {
  // The slot is refreshed before the file is written, so after a failed write the slot in memory
  // is already newer than the file.
  if (auto it = Total_Savedata.find(_slotName); it != Total_Savedata.end()) {
    it->second.Clear();
    it->second = Current_Savedata;
    eng::Log::Info("세이브 슬롯 덮어쓰기 저장 완료: " + _slotName);
  }
  return Save_Slot(_slotName, Current_Savedata);
}

bool Data_Manager::Save_Slot(const std::string& _slotName) {
  auto it = Total_Savedata.find(_slotName);
  if (it == Total_Savedata.end()) {
    eng::Log::Error("[Fail]Save SaveSlot: " + _slotName);
    return false;
  }
  // Writes the slot as it stands in memory; changes made to the current data since the slot was
  // last refreshed are not included.
  if (!WriteSlotFile(_slotName, it->second)) return false;
  eng::Log::Info("[Complete]Save SaveSlot: " + _slotName);
  return true;
}

bool Data_Manager::Save_Slot(const std::string& _slotName, const Store& _Data) {
  if (!WriteSlotFile(_slotName, _Data)) return false;
  eng::Log::Info("세이브 슬롯 저장 완료: " + _slotName);
  return true;
}

bool Data_Manager::Save_Game(const std::string& _name, const Store& _Data) { return WriteSlotFile(_name, _Data); }

bool Data_Manager::Save_Game(const std::string& _name) {
  auto it = Total_Savedata.find(_name);
  if (it == Total_Savedata.end()) {
    eng::Log::Error("[Fail]Save SaveSlot: " + _name);
    return false;
  }
  return WriteSlotFile(_name, it->second);
}

// Because the current data is kept, a later Save_CurrentData2Slot on slot "0" puts its values back
// into the emptied file.
void Data_Manager::Initialize_Savedata() { Save_Game(kMainSlot, Store{}); }

bool Data_Manager::WriteSlotFile(const std::string& slot, const Store& data) {
  // Every save in this class comes through here, so this one check covers shutdown for them all.
  File_Manager* files = File_Manager::In();
  if (!files) {
    eng::Log::Error("[X] File Save: the save-file service has shut down; slot " + slot + " was not written");
    return false;
  }
  return files->Save_File(Get_SaveSlotFilename(slot), data);
}

bool Data_Manager::Capture_Screenshot(const std::string& _name) {
  const std::string fileName = "Screenshot_" + _name + ".png";
  // Checked before the name is joined to the data folder. "a/b" passes and names a file in the
  // sub-folder "Screenshot_a"; "a/../b" is refused for its ".." segment.
  if (auto why = savefile::NameRefusal(fileName)) {
    eng::Log::Error("[X] Screenshot: refused file name \"" + fileName + "\": " + *why);
    return false;
  }
  eng::Platform& platform = eng::Engine::Current().GetPlatform();
  const std::filesystem::path path = platform.dataDir / fileName;
  // captureScreen may be unset on a platform, so it is tested before the call; both cases end in
  // the same error line.
  if (!platform.captureScreen || !platform.captureScreen(path)) {
    eng::Log::Error("[X] Screenshot: " + path.string() + ": the screen could not be captured");
    return false;
  }
  return true;
}
