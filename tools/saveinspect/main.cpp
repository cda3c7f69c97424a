// goldleaf-save: shows a save file as JSON and writes JSON as a save file, with the game's
// own reader and writer.
//
//   goldleaf-save show [--key TEXT] [--compact] FILE
//   goldleaf-save write [--key TEXT] JSON OUT      (JSON may be "-" for standard input)
//
// Exit codes: 0 done; 1 the input is not a readable save file or not a store's JSON;
// 2 the command line is wrong; 3 a file cannot be read or written.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/AtomicFile.h"
#include "game/persistence/SaveCodec.h"
#include "game/persistence/Store.h"

namespace {

constexpr int kOk = 0, kBadInput = 1, kUsage = 2, kIo = 3;
// 64 times 1,048,576, or 67,108,864 bytes: the size limit handed to ReadFileBytes.
constexpr std::size_t kMaxBytes = 64u << 20;

const char* const kUsageText =
    "usage: goldleaf-save show [--key TEXT] [--compact] FILE\n"
    "       goldleaf-save write [--key TEXT] JSON OUT\n"
    "\n"
    "show   prints the store held by the save file FILE as JSON\n"
    "write  writes the store given as JSON (a file, or - for standard input) to the save file OUT\n"
    "\n"
    "--key TEXT  the cipher's key text (its first 16 UTF-8 bytes are used); default: the build's key\n"
    "--compact   print the JSON on one line, as the file holds it\n"
    "\n"
    "exit codes: 0 done, 1 not a readable save file or store, 2 wrong command line, 3 file error\n";

// Returns the exit code so that main can report a problem and leave in one statement.
int Usage(const std::string& problem) {
  std::cerr << "goldleaf-save: " << problem << "\n" << kUsageText;
  return kUsage;
}

int Fail(int code, const std::string& what) {
  std::cerr << "goldleaf-save: " << what << "\n";
  return code;
}

// A missing result means failure, with the reason in error. An empty string is a valid result, so
// callers must test the optional and not the text. Show reads through here too, so "-" works for
// it as well.
std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
  if (path == "-") {
    // Stream buffer iterators take every byte as it comes, where formatted reading would skip
    // white space.
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) {
      error = "standard input cannot be read";
      return std::nullopt;
    }
    return text;
  }
  try {
    return savefile::ReadFileBytes(path, kMaxBytes);
  } catch (const savefile::Error& e) {
    error = e.what();
    return std::nullopt;
  }
}

// The stages fail with different codes: 3 when the bytes cannot be read, 1 when they do not decode
// with this key, and 3 again when the output fails.
int Show(const std::string& path, const savefile::Key& key, bool compact) {
  std::string error;
  const std::optional<std::string> bytes = ReadInput(path, error);
  if (!bytes) return Fail(kIo, error);
  Store store;
  try {
    store = savefile::DecodeFile(*bytes, key);
  } catch (const savefile::Error& e) {
    return Fail(kBadInput, path + ": " + e.what());
  }
  const nlohmann::ordered_json j = store;
  // An indent of -1 puts everything on one line. The replace handler swaps invalid UTF-8 for
  // U+FFFD; the library's default would throw, and nothing here would catch that.
  std::cout << j.dump(compact ? -1 : 2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  // Output may still sit in a buffer, so a full disk or closed pipe might show only at the flush.
  // Without it such a run could return 0.
  return std::cout.flush() ? kOk : Fail(kIo, "standard output cannot be written");
}

// The JSON is read and parsed in full before OUT is touched, so bad input leaves an existing save
// file as it was.
int Write(const std::string& jsonPath, const std::string& out, const savefile::Key& key) {
  std::string error;
  const std::optional<std::string> text = ReadInput(jsonPath, error);
  if (!text) return Fail(kIo, error);
  Store store;
  try {
    store = savefile::JsonToStore(*text);
  } catch (const savefile::Error& e) {
    return Fail(kBadInput, jsonPath + ": " + e.what());
  }
  try {
    // Encoding and replacing share one handler, so a savefile::Error from either ends with code 3.
    savefile::ReplaceFile(out, savefile::EncodeFile(store, key));
  } catch (const savefile::Error& e) {
    return Fail(kIo, e.what());
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  // Being optional, it keeps "no key given" apart from an empty one: "--key=" sets an empty text,
  // which goes to KeyFromText and not to the build's key.
  std::optional<std::string> keyText;
  bool compact = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsageText;
      return kOk;
    }
    if (arg == "--key") {
      if (i + 1 >= argc) return Usage("--key needs a key text");
      // The next argument is taken whatever it looks like, so a key text may begin with '-'.
      keyText = argv[++i];
    } else if (arg.rfind("--key=", 0) == 0) {
      keyText = arg.substr(6);
    } else if (arg == "--compact") {
      // Options may stand before or after the command, since whatever is not an option is
      // collected in order. A lone "-" has to count as positional because it means standard input.
      compact = true;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return Usage("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty()) return Usage("no command given");

  const std::optional<savefile::Key> key =
      keyText ? savefile::KeyFromText(*keyText) : std::optional<savefile::Key>(savefile::BuildKey());
  // The build's key is wrapped in a filled optional, so key can be empty only when a text was
  // given. That makes reading keyText here valid.
  if (!key) return Usage("the key text has " + std::to_string(keyText->size()) + " bytes; it needs at least 16");

  const std::string& command = positional[0];
  if (command == "show") {
    if (positional.size() != 2) return Usage("show takes one save file");
    return Show(positional[1], *key, compact);
  }
  if (command == "write") {
    // The count includes the command itself, so 3 means two file arguments.
    if (positional.size() != 3) return Usage("write takes a JSON file and the save file to write");
    if (compact) return Usage("--compact is for show");
    return Write(positional[1], positional[2], *key);
  }
  return Usage("unknown command \"" + command + "\"");
}
