// Writes and reads save files in the persistent data folder: any value the JSON writer can
// express, under a name that becomes "<data folder>/<name>.dat" ("/" in a name places the file
// in sub-folders, made on writing). The format is in SaveCodec.h. Knows nothing of keys or
// slots; the data store passes it slot file names and stores.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/Store.h"

class File_Manager : public eng::Component {
 public:
  // The instance: one found in the loaded scenes, else a new "[File_Manager]" object under the
  // game manager's object, so it lives as long. Nothing once the engine is shutting down.
  static File_Manager* In();

  // Key text of the cipher (build setting GOLDLEAF_PRIVATE_KEY); its first 16 bytes are used.
  static const std::string Private_Key;
  // Save files never come near this; a larger file is refused unread.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // The persistent data folder, set at creation.
  std::string File_Path;

  void Awake() override;

  // True when the file of `_name` (no extension) exists.
  bool isFile(const std::string& _name) const;

  // What is at the file's place: nothing, a file, something that is no file (a folder), or
  // nothing that the system would say (the look itself failed, `why` says how).
  enum class FileState { Missing, Present, InTheWay, Failed };
  FileState StateOf(const std::string& _name, std::string* why = nullptr) const;
  // From now on this run writes nothing over the file of `_name`: what is there may be the
  // player's progress, which could not be read. Logged once, and the player is told.
  void RefuseSaving(const std::string& _name, const std::string& why);
  // Told once a run, the first time a save cannot be made.
  static constexpr const char* kCannotSave = "Progress cannot be saved.";
  // A read the system failed is tried this many times before saving is refused.
  static constexpr int kReadTries = 3;

  // Writes the file of `_name` atomically: a crash or a full disk leaves the old file as it
  // was. A file that an earlier Load_File could not read is first kept beside itself as
  // "<name>.dat.unreadable-<n>". Failures are logged; true when the new file is in place.
  template <class T>
  bool Save_File(const std::string& _name, const T& _data) {
    return SaveText(_name, Class2Json(_data));
  }

  // The value read back from the file of `_name`; nothing (logged) when there is no file.
  // Throws savefile::Error, naming the path and the failed layer, when the file exists but
  // cannot be read; the file is left untouched and the caller logs the failure. A read the
  // system failed is retried; when it keeps failing it throws savefile::ReadFailure and saving
  // over that file is refused for the rest of the run.
  template <class T = Store>
  std::optional<T> Load_File(const std::string& _name) {
    std::optional<T> value;
    LoadText(_name, [&value](const std::string& json) { value = Json2Class<T>(json); });
    return value;
  }

  // Deletes the file of `_name`; logs either way. True when a file was deleted.
  bool Remove_File(const std::string& _name);

  // Creates the data folder and the sub-folders that `_path` names before its last "/",
  // logging each folder made. False (logged) when one cannot be made.
  bool Info_Dicrectory(const std::string& _path);

  // Compact JSON of the value; stored text that is not UTF-8 is written with U+FFFD instead.
  template <class T>
  static std::string Class2Json(const T& _class) {
    const nlohmann::ordered_json j = _class;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  // The value parsed from JSON as T; throws savefile::Error when it does not parse as T.
  template <class T>
  static T Json2Class(const std::string& _json) {
    try {
      return nlohmann::ordered_json::parse(_json).get<T>();
    } catch (const nlohmann::json::exception& e) {
      throw savefile::Error(std::string("the JSON text does not read as the wanted type: ") + e.what());
    }
  }

  // UTF-8 text -> AES-128-ECB/PKCS#7 with Private_Key -> Base64; a new cipher every call.
  static std::string Encrypt_Data(const std::string& toEncrypt);
  // The reverse; throws savefile::Error for bad Base64, cipher length, padding or UTF-8.
  static std::string Decrypt_Data(const std::string& toDecrypt);

  // "<File_Path>/<_name>.dat", or nothing (logged) for an absolute name, one with a ".."
  // segment or a NUL byte: nothing is ever read or written outside the data folder.
  std::optional<std::filesystem::path> PathOf(const std::string& _name) const;

 private:
  bool SaveText(const std::string& name, const std::string& json);
  void LoadText(const std::string& name, const std::function<void(const std::string&)>& parse);

  void TellCannotSave();

  static inline eng::Handle<File_Manager> instance_;
  // Paths that failed to load; their files are kept aside before a save replaces them.
  std::set<std::filesystem::path> unreadable_;
  // Paths never to be written this run, with why.
  std::map<std::filesystem::path, std::string> refused_;
  bool toldCannotSave_ = false;
};

// Stores are read straight from the parser's events (see savefile::JsonToStore).
template <>
Store File_Manager::Json2Class<Store>(const std::string& _json);
