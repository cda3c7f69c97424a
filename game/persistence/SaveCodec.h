// The layers of a save file, outermost first: three binary serialization records (MS-NRBF:
// header, one string, end) around Base64 text of AES-128-ECB/PKCS#7 cipher text of the
// store's compact JSON. Pure functions on bytes, no files and no engine, so the inspector tool
// and the fuzz target use exactly what the game uses. Readers throw savefile::Error, whose
// text says which layer failed and why; nothing else escapes them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/persistence/Store.h"

namespace savefile {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr std::size_t kKeyBytes = 16;
using Key = std::array<unsigned char, kKeyBytes>;

// The key text the build was configured with (GOLDLEAF_PRIVATE_KEY).
std::string_view BuildKeyText();
// The cipher key of a key text: its first 16 UTF-8 bytes; nothing when it has fewer.
std::optional<Key> KeyFromText(std::string_view text);
// BuildKeyText() as a key (the build refuses key texts shorter than 16 bytes).
const Key& BuildKey();

// Standard Base64 (RFC 4648 section 4): "+" and "/", "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: a multiple of 4 characters of the alphabet, "=" only as the last one or two.
std::string Base64Decode(std::string_view text);

// AES-128-ECB with PKCS#7 padding through a new cipher context per call.
std::string Encipher(std::string_view plain, const Key& key);
// Fails for a length that is not a positive multiple of 16 and for wrong padding.
std::string Decipher(std::string_view cipher, const Key& key);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text, std::size_t* badOffset = nullptr);

// Base64 of the cipher text of `text` (the save file's middle layers).
std::string EncryptText(std::string_view text, const Key& key);
// The reverse: Base64 decoding, deciphering, then a check that the result is UTF-8.
std::string DecryptText(std::string_view base64, const Key& key);

// The three records around `text`: 17-byte header, string record with a 7-bit length
// prefix, end byte 11.
std::string WrapRecords(std::string_view text);
// The string that the three records hold; fails for anything else.
std::string UnwrapRecords(std::string_view file);

// Compact JSON of the store in key order. Text that is not UTF-8 is written with U+FFFD in
// place of the bad bytes, so one damaged value never blocks a save.
std::string StoreToJson(const Store& store);
// Any JSON object whose members are arrays of strings, in any order, with any white space.
// A key given twice keeps its first position and its last list.
Store JsonToStore(std::string_view json);

// A whole save file of the store, and back.
std::string EncodeFile(const Store& store, const Key& key);
Store DecodeFile(std::string_view file, const Key& key);

}  // namespace savefile
