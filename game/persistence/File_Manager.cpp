/*
 * Keeps named pieces of JSON text as enciphered files under File_Path and reads them back. Saving
 * resolves the name with PathOf, makes the folders, enciphers, wraps the result in records and
 * then replaces the file; loading undoes those layers and hands the plain JSON to a parse
 * callback. Two sets of paths link the two directions: a load that fails marks its path in
 * unreadable_ or refused_, and a later save of that path consults both. Awake must have set
 * File_Path before a name is resolved.
 */
#include "game/persistence/File_Manager.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/persistence/AtomicFile.h"

namespace fs = std::filesystem;

const std::string File_Manager::Private_Key{savefile::BuildKeyText()};

GL_REFLECT(File_Manager) { r.Op("Remove_File", &File_Manager::Remove_File); }

File_Manager* File_Manager::In() {
  if (File_Manager* known = instance_.Get()) return known;
  if (File_Manager* found = eng::FindObjectOfType<File_Manager>()) {
    instance_ = found;
    return found;
  }
  // Tested only after both lookups, so during shutdown an existing instance is still returned and
  // only the creation of a new one is stopped.
  if (eng::Engine::Current().ShuttingDown()) return nullptr;
  Game_Manager* game = Game_Manager::In();
  eng::GameObject* obj = eng::CreateObject("[File_Manager]", game ? &game->transform() : nullptr);
  // Without a game manager (the application is quitting) it still must outlive the scene.
  if (!game) eng::KeepAcrossLoads(obj);
  instance_ = obj->AddComponent<File_Manager>();
  return instance_.Get();
}

void File_Manager::Awake() {
  instance_ = this;
  File_Path = eng::Engine::Current().GetPlatform().dataDir.string();
}

std::optional<fs::path> File_Manager::PathOf(const std::string& _name) const {
  if (auto why = savefile::NameRefusal(_name)) {
    eng::Log::Error("[X] Refused file name \"" + _name + "\": " + *why + "; files stay inside the data folder");
    return std::nullopt;
  }
  // The extension is joined as text, so dots in a name survive: "slot.1" becomes "slot.1.dat".
  return fs::path(File_Path) / (_name + ".dat");
}

bool File_Manager::isFile(const std::string& _name) const {
  const auto path = PathOf(_name);
  std::error_code ec;
  // With an error_code the query does not throw; a look that fails counts as no file. StateOf
  // tells the two apart.
  return path && fs::is_regular_file(*path, ec);
}

File_Manager::FileState File_Manager::StateOf(const std::string& _name, std::string* why) const {
  const auto path = PathOf(_name);
  // A refused name reports Missing and leaves `why` unset; PathOf has already logged the reason.
  if (!path) return FileState::Missing;
  std::error_code ec;
  const fs::file_status st = fs::status(*path, ec);
  // A standard library may report an absent file through ec as well, so that one code is let
  // through to the Missing answer below.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    if (why) *why = ec.message();
    return FileState::Failed;
  }
  if (!fs::exists(st)) return FileState::Missing;
  if (!fs::is_regular_file(st)) {
    if (why) *why = "something that is not a file is in its place";
    return FileState::InTheWay;
  }
  return FileState::Present;
}

void File_Manager::RefuseSaving(const std::string& _name, const std::string& why) {
  const auto path = PathOf(_name);
  // The first reason for a path is kept; repeated refusals return here, before the log line.
  if (!path || refused_.count(*path)) return;
  refused_[*path] = why;
  eng::Log::Error("[X] Saving is off for this run: " + path->string() + ": " + why + "; the file is left as it is");
  TellCannotSave();
}

void File_Manager::TellCannotSave() {
  // One flag serves refusals and failed writes of all paths alike, so a second failing file brings
  // no second popup.
  if (toldCannotSave_) return;
  toldCannotSave_ = true;
  if (auto* popups = Brindle::Message_Manager::In()) popups->Create_Info(kCannotSave);
}

// For "a/b/slot" this makes the data folder, then "a", then "a/b"; the text after the last slash
// is the file's own name and is not made.
bool File_Manager::Info_Dicrectory(const std::string& _path) {
  // `all` also makes missing parents, for the data folder itself.
  auto makeFolder = [](const fs::path& folder, bool all) {
    std::error_code ec;
    // An existing folder has to be answered first: the create calls return false when they make
    // nothing, which would be logged as a failure.
    if (fs::is_directory(folder, ec)) return true;
    if (all ? fs::create_directories(folder, ec) : fs::create_directory(folder, ec)) {
      eng::Log::Info("[System] Create new folder: " + folder.string());
      return true;
    }
    eng::Log::Error("[X] Create folder: " + folder.string() + ": " +
                    (ec ? ec.message() : std::string("a file of that name is in the way")));
    return false;
  };
  fs::path folder = File_Path;
  if (!makeFolder(folder, true)) return false;
  std::string_view rest = _path;
  for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1)) {
    folder /= std::string(rest.substr(0, slash));
    if (!makeFolder(folder, false)) return false;
  }
  return true;
}

bool File_Manager::SaveText(const std::string& name, const std::string& json) {
  const auto path = PathOf(name);
  if (!path) return false;
  // Comes before the folders are made, so a refused save changes nothing on disk.
  if (auto it = refused_.find(*path); it != refused_.end()) {
    eng::Log::Error("[X] File Save: " + path->string() + ": not written: " + it->second);
    TellCannotSave();
    return false;
  }
  if (!Info_Dicrectory(name)) {
    TellCannotSave();
    return false;
  }
  std::string warning;
  try {
    // Enciphering and wrapping finish before any file is touched, so an error in either leaves the
    // old file in place.
    const std::string bytes = savefile::WrapRecords(Encrypt_Data(json));
    std::error_code ec;
    // The mark can outlast its file, so there must still be something there to set aside.
    if (unreadable_.count(*path) && fs::exists(*path, ec)) {
      const fs::path kept = savefile::KeepBeside(*path, "unreadable");
      eng::Log::Info("[System] Kept the unreadable save file as: " + kept.string());
    }
    // Reached only when KeepBeside has not thrown; otherwise the mark stays and the next save
    // tries again.
    unreadable_.erase(*path);
    savefile::ReplaceFile(*path, bytes, &warning);
  } catch (const savefile::Error& e) {
    eng::Log::Error("[X] File Save: " + path->string() + ": " + e.what());
    TellCannotSave();
    return false;
  }
  // The new file is in place; only its survival of a power cut in the next moments is unsure.
  if (!warning.empty()) eng::Log::Info("[!] File Save: " + path->string() + ": saved, but " + warning);
  eng::Log::Info("파일 저장 성공: " + path->string());
  return true;
}

void File_Manager::LoadText(const std::string& name, const std::function<void(const std::string&)>& parse) {
  const auto path = PathOf(name);
  if (!path) return;
  std::error_code ec;
  // Returning without calling parse is what leaves Load_File's optional empty.
  if (!fs::exists(*path, ec)) {
    eng::Log::Error("파일 불러오기 오류. 파일 없음: " + path->string());
    return;
  }
  eng::Log::Info("Data has been loaded: " + path->string());
  std::string file;
  for (int attempt = 1;; ++attempt) {
    try {
      file = savefile::ReadFileBytes(*path, kMaxFileBytes);
      break;
    } catch (const savefile::ReadFailure& e) {
      // A busy or failing disk often answers the next time; the bytes may well be good.
      if (attempt < kReadTries) {
        // With kReadTries at 3 the pauses are 20 ms and then 40 ms; the third failure goes on to
        // the refusal.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        continue;
      }
      RefuseSaving(name, std::string("it could not be read: ") + e.what());
      throw savefile::ReadFailure(path->string() + ": " + e.what());
    } catch (const savefile::Error& e) {
      // Not retried. Unlike a refusal, this mark still lets a later save replace the file once the
      // old one is set aside.
      unreadable_.insert(*path);
      throw savefile::Error(path->string() + ": " + e.what());
    }
  }
  try {
    parse(Decrypt_Data(savefile::UnwrapRecords(file)));
  } catch (const savefile::Error& e) {
    // Covers a failure in any layer: records, Base64, cipher, UTF-8, or the JSON errors the
    // callback throws.
    unreadable_.insert(*path);
    throw savefile::Error(path->string() + ": " + e.what());
  }
}

bool File_Manager::Remove_File(const std::string& _name) {
  const auto path = PathOf(_name);
  if (!path) return false;
  std::error_code ec;
  if (!fs::exists(*path, ec)) {
    eng::Log::Error("[X] File Delete: " + path->string());
    return false;
  }
  if (!fs::remove(*path, ec)) {
    eng::Log::Error("[X] File Delete: " + path->string() + ": " + ec.message());
    return false;
  }
  // The unreadable file is gone, so the next save has nothing to set aside. An entry in refused_
  // stays, since it holds for the whole run.
  unreadable_.erase(*path);
  eng::Log::Info("[O] File Delete: " + path->string());
  return true;
}

std::string File_Manager::Encrypt_Data(const std::string& toEncrypt) {
  // KeyFromText gives nothing for a text shorter than kKeyBytes, so the dereference relies on
  // Private_Key being at least that long.
  return savefile::EncryptText(toEncrypt, *savefile::KeyFromText(Private_Key));
}

std::string File_Manager::Decrypt_Data(const std::string& toDecrypt) {
  return savefile::DecryptText(toDecrypt, *savefile::KeyFromText(Private_Key));
}

template <>
Store File_Manager::Json2Class<Store>(const std::string& _json) {
  return savefile::JsonToStore(_json);
}
