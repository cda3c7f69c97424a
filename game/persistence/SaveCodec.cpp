/*
 * Converts a store to the bytes of a save file and back through four layers: JSON text,
 * AES-128-ECB with PKCS#7 padding, Base64, and a small binary stream of header, string and end
 * records. EncodeFile applies them in that order and DecodeFile undoes them in reverse. The
 * functions share no changing state, and each reading layer checks its input and throws Error
 * naming what was wrong, so damaged data does not travel further in. Two builds of the cipher,
 * chosen by GOLDLEAF_MBEDTLS, offer the same EncipherBlocks and DecipherBlocks to the code below
 * them.
 */
#include "game/persistence/SaveCodec.h"

#include <algorithm>

#ifdef GOLDLEAF_MBEDTLS
#include <mbedtls/aes.h>
#else
#include <openssl/err.h>
#include <openssl/evp.h>
#endif

#include <climits>
#include <cstdint>
#include <memory>

namespace savefile {
namespace {

// ---- Base64 ----

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Character -> 6-bit value, or -1 outside the alphabet.
struct Base64Table {
  signed char value[256];
  // Filled from kAlphabet at compile time, so the two directions cannot disagree. '=' is outside
  // the alphabet and stays -1; Base64Decode treats padding apart.
  constexpr Base64Table() : value{} {
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
};
constexpr Base64Table kBase64Values;

// ---- cipher ----

#ifdef GOLDLEAF_MBEDTLS

// The web build has no OpenSSL: Mbed TLS gives the bare block cipher, and the PKCS#7 padding
// OpenSSL adds and checks is done here, so the files are the same byte for byte.
class BlockCipher {
 public:
  BlockCipher(const Key& key, bool encrypt) : encrypt_(encrypt) {
    mbedtls_aes_init(&ctx_);
    const int rc = encrypt ? mbedtls_aes_setkey_enc(&ctx_, key.data(), 128) : mbedtls_aes_setkey_dec(&ctx_, key.data(), 128);
    if (rc != 0) {
      // The destructor does not run for an object whose constructor throws, so the context is
      // freed by hand here.
      mbedtls_aes_free(&ctx_);
      throw Error("the cipher could not be set up: Mbed TLS error " + std::to_string(rc));
    }
  }
  ~BlockCipher() { mbedtls_aes_free(&ctx_); }
  // A copy would free the same context contents a second time.
  BlockCipher(const BlockCipher&) = delete;
  BlockCipher& operator=(const BlockCipher&) = delete;

  // Every whole block of `data` in place.
  void Run(std::string& data, const char* what) {
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    // ECB handles each block on its own, so input and output may be the same 16 bytes. A shorter
    // tail would be left as it is; both callers pass whole blocks.
    for (std::size_t at = 0; at + 16 <= data.size(); at += 16)
      if (const int rc = mbedtls_aes_crypt_ecb(&ctx_, encrypt_ ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT, p + at, p + at);
          rc != 0)
        throw Error(std::string(what) + " failed: Mbed TLS error " + std::to_string(rc));
  }

 private:
  mbedtls_aes_context ctx_;
  bool encrypt_;
};

std::string EncipherBlocks(std::string_view plain, const Key& key) {
  // The same limit as RunCipher in the OpenSSL build, so both builds turn away the same sizes.
  if (plain.size() > static_cast<std::size_t>(INT_MAX) - 32) throw Error("enciphering: input too large");
  // Between 1 and 16, never 0: 20 bytes get 12 more, and 16 bytes get a whole extra block of 16.
  // Deciphering can therefore rely on a last byte that tells the padding's length.
  const std::size_t pad = 16 - plain.size() % 16;
  std::string out(plain);
  out.append(pad, static_cast<char>(pad));
  BlockCipher(key, true).Run(out, "enciphering");
  return out;
}

// Nothing when the padding after deciphering is wrong.
std::optional<std::string> DecipherBlocks(std::string_view cipher, const Key& key) {
  std::string out(cipher);
  BlockCipher(key, false).Run(out, "deciphering");
  // Needs at least one byte; Decipher has already turned away empty input and partial blocks.
  const auto pad = static_cast<unsigned char>(out.back());
  // The upper bound also keeps out.size() - pad from wrapping below, as the text is at least 16
  // bytes long.
  if (pad == 0 || pad > 16) return std::nullopt;
  for (std::size_t i = out.size() - pad; i < out.size(); ++i)
    if (static_cast<unsigned char>(out[i]) != pad) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

#else

// Lets the unique_ptr release the context on every way out, thrown errors included.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// OpenSSL keeps its errors in a per-thread queue; take them out so a failure never leaks into
// the next call's report.
std::string OpenSslReason() {
  std::string reason;
  // ERR_get_error removes the oldest entry and returns it, so the reasons are joined in the order
  // they arose and the queue ends up empty.
  while (unsigned long code = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    if (!reason.empty()) reason += "; ";
    reason += buf;
  }
  return reason.empty() ? "no detail" : reason;
}

// The algorithm is looked up once: OpenSSL 3 would otherwise search its providers on every
// call, which costs more than enciphering a whole save file. Contexts stay one per call.
const EVP_CIPHER* Aes128Ecb() {
  // A local static is initialised once even when threads race for it. The fetched cipher is kept
  // for the life of the process, so it is not freed; EVP_aes_128_ecb serves when the fetch gives
  // nothing.
  static const EVP_CIPHER* const cipher = [] {
    const EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    return fetched ? fetched : EVP_aes_128_ecb();
  }();
  return cipher;
}

CipherContext NewContext(const Key& key, bool encrypt) {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw Error("the cipher could not be set up: " + OpenSslReason());
  // ECB takes no IV, hence the null. Padding is switched on explicitly because the file format
  // depends on it and the Mbed TLS build does the same by hand.
  if (EVP_CipherInit_ex(ctx.get(), Aes128Ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 1) != 1)
    throw Error("the cipher could not be set up: " + OpenSslReason());
  return ctx;
}

// Nothing when the final block is refused (wrong padding after deciphering).
std::optional<std::string> RunCipher(EVP_CIPHER_CTX* ctx, std::string_view in, const char* what) {
  // OpenSSL takes lengths as int. The margin of 32 keeps the padded output, up to 16 bytes longer
  // than the input, within int as well.
  if (in.size() > static_cast<std::size_t>(INT_MAX) - 32) throw Error(std::string(what) + ": input too large");
  // One spare block covers the padding: 20 bytes of plain text give 16 from the update and 16 from
  // the final call, 32 in a buffer of 36.
  std::string out(in.size() + 16, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  if (EVP_CipherUpdate(ctx, dst, &n, reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) !=
      1)
    throw Error(std::string(what) + " failed: " + OpenSslReason());
  int last = 0;
  if (EVP_CipherFinal_ex(ctx, dst + n, &last) != 1) {
    // The call is made for its side effect of emptying the error queue.
    OpenSslReason();  // only "bad decrypt"; the caller's text says it better
    return std::nullopt;
  }
  // When deciphering, the update holds back the last block until its padding can be checked: for
  // 32 bytes holding 20 of text, n is 16 and last is 4.
  out.resize(static_cast<std::size_t>(n + last));
  return out;
}

std::string EncipherBlocks(std::string_view plain, const Key& key) {
  CipherContext ctx = NewContext(key, true);
  std::optional<std::string> out = RunCipher(ctx.get(), plain, "enciphering");
  if (!out) throw Error("enciphering failed: " + OpenSslReason());
  return std::move(*out);
}

std::optional<std::string> DecipherBlocks(std::string_view cipher, const Key& key) {
  CipherContext ctx = NewContext(key, false);
  return RunCipher(ctx.get(), cipher, "deciphering");
}

#endif

// ---- records ----

constexpr unsigned char kHeaderRecord = 0;
constexpr unsigned char kStringRecord = 6;
constexpr unsigned char kEndRecord = 11;
// Written in both the header and the string record. Reading requires the two to match each other,
// not to equal this value.
constexpr std::int32_t kRootId = 1;

// Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00 and -1 becomes FF FF
// FF FF. The unsigned copy keeps the shifts free of sign effects.
void PutInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The caller must have checked that at + 4 bytes exist. Without the cast to unsigned char, a byte
// of 0x80 or more would be sign-extended and fill the higher bytes with ones.
std::int32_t GetInt32(std::string_view s, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// ---- JSON reading ----

// Builds the store straight from parser events, so a document of any other shape is turned
// away at its first wrong token without building a tree.
class StoreReader final : public nlohmann::json::json_sax_t {
 public:
  Store store;
  std::string failure;

  bool null() override { return Wrong("null"); }
  bool boolean(bool) override { return Wrong("a boolean"); }
  bool number_integer(number_integer_t) override { return Wrong("a number"); }
  bool number_unsigned(number_unsigned_t) override { return Wrong("a number"); }
  bool number_float(number_float_t, const string_t&) override { return Wrong("a number"); }
  bool binary(binary_t&) override { return Wrong("binary data"); }
  bool string(string_t& val) override {
    // Texts are accepted only inside a member's list; a bare text, or one standing directly as a
    // member's value, is refused.
    if (depth_ != 2) return Wrong("a text");
    list_->push_back(std::move(val));
    return true;
  }
  bool start_object(std::size_t) override {
    if (depth_ != 0) return Wrong("an object");
    depth_ = 1;
    return true;
  }
  bool key(string_t& val) override {
    // Nested objects are refused, so each key seen belongs to the outer object.
    key_ = std::move(val);
    return true;
  }
  bool end_object() override {
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ != 1) return Wrong("a list");
    // The pointer is used only until this list ends. No other Ensure can come between, because a
    // nested list or object is refused at depth 2.
    list_ = &store.Ensure(key_);
    list_->clear();  // a repeated key keeps its place and takes the later list
    depth_ = 2;
    return true;
  }
  bool end_array() override {
    depth_ = 1;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) override {
    failure = std::string("the JSON text does not parse: ") + ex.what();
    return false;
  }

 private:
  // Returning false makes the parser stop at once. The depth picks the wording: [] is "a list, not
  // an object of text lists", {"a":1} says that member "a" is a number, and {"a":[1]} that it
  // holds one.
  bool Wrong(const char* found) {
    if (depth_ == 0)
      failure = std::string("the JSON text is ") + found + ", not an object of text lists";
    else if (depth_ == 1)
      failure = "member \"" + key_ + "\" is " + found + ", not a list of texts";
    else
      failure = "member \"" + key_ + "\" holds " + found + "; its list may hold texts only";
    return false;
  }
  int depth_ = 0;  // 0 outside, 1 in the object, 2 in a member's list
  std::string key_;
  Store::List* list_ = nullptr;
};

}  // namespace

// The bytes are used as they stand, with no derivation step. Changing one of the first kKeyBytes
// characters changes the key and leaves existing files undecipherable, while characters after them
// have no effect.
std::optional<Key> KeyFromText(std::string_view text) {
  if (text.size() < kKeyBytes) return std::nullopt;
  Key key{};
  for (std::size_t i = 0; i < kKeyBytes; ++i) key[i] = static_cast<unsigned char>(text[i]);
  return key;
}

std::string Base64Encode(std::string_view bytes) {
  // Four characters for each three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8. Filling with '='
  // up front means the tail below writes only its real characters.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    const std::uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
    o[0] = kAlphabet[(v >> 18) & 63];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One byte left fills two characters and two bytes fill three: "M" (0x4D) gives the values 19
  // and 16, so "TQ==".
  if (rest > 0) {
    const std::uint32_t v = in[i] << 16 | (rest == 2 ? in[i + 1] << 8 : 0);
    o[0] = kAlphabet[(v >> 18) & 63];
    o[1] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0)
    throw Error("the text is not Base64: " + std::to_string(text.size()) + " characters, not a multiple of 4");
  std::size_t padding = 0;
  // The size is a multiple of 4 and not zero here, so a second character from the end exists.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out(text.size() / 4 * 3, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  // Only the last one or two '=' are left out of this count. Any earlier one meets the -1 in the
  // table: "T===" fails at character 1.
  const std::size_t values = text.size() - padding;
  for (std::size_t i = 0, o = 0; i < text.size(); i += 4, o += 3) {
    std::uint32_t v = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
      // Padding positions count as zero bits and their bytes are cut off after the loop: "TQ=="
      // gives 0x4D0000, three bytes, of which the last two go.
      const int d = k < values ? kBase64Values.value[in[k]] : 0;
      if (d < 0) throw Error("the text is not Base64: character " + std::to_string(k) + " is not in its alphabet");
      v = v << 6 | static_cast<std::uint32_t>(d);
    }
    out[o] = static_cast<char>(v >> 16);
    out[o + 1] = static_cast<char>(v >> 8);
    out[o + 2] = static_cast<char>(v);
  }
  out.erase(out.size() - std::min<std::size_t>(padding, out.size()));
  return out;
}

std::string Encipher(std::string_view plain, const Key& key) { return EncipherBlocks(plain, key); }

std::string Decipher(std::string_view cipher, const Key& key) {
  // Padding always adds at least one byte, so even an empty text was enciphered to a whole block.
  // DecipherBlocks counts on this check.
  if (cipher.empty() || cipher.size() % 16 != 0)
    throw Error("the cipher text is " + std::to_string(cipher.size()) + " bytes, not a positive multiple of 16");
  std::optional<std::string> out = DecipherBlocks(cipher, key);
  if (!out) throw Error("the padding after deciphering is wrong (a damaged file or another key)");
  return std::move(*out);
}

bool IsUtf8(std::string_view text, std::size_t* badOffset) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Captures i by reference, so the reported offset is where the faulty sequence starts, not the
  // byte inside it that broke the rule.
  auto fail = [&] {
    if (badOffset) *badOffset = i;
    return false;
  };
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms; lead bytes above
    // 0xF4 would lie beyond U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return fail();
    }
    // A sequence cut short by the end of the text is refused before its continuation bytes are
    // read.
    if (i + len > n) return fail();
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return fail();
      cp = cp << 6 | (s[i + k] & 0x3F);
    }
    // Refuses values a shorter form could hold, surrogates and values past the Unicode range: E0
    // 80 80 gives 0, ED A0 80 gives 0xD800 and F4 90 80 80 gives 0x110000.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return fail();
    i += len;
  }
  return true;
}

std::string EncryptText(std::string_view text, const Key& key) { return Base64Encode(Encipher(text, key)); }

std::string DecryptText(std::string_view base64, const Key& key) {
  std::string plain = Decipher(Base64Decode(base64), key);
  std::size_t bad = 0;
  // A second test after the padding: a wrong key can by chance leave valid padding, but the text
  // it yields is seldom UTF-8.
  if (!IsUtf8(plain, &bad)) throw Error("the deciphered text is not UTF-8 (byte " + std::to_string(bad) + ")");
  return plain;
}

std::string WrapRecords(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw Error("the text is too long for a string record");
  std::string out;
  // The most the framing can add: 17 bytes of header record, 5 of type and id, up to 5 of length
  // prefix and 1 end byte.
  out.reserve(text.size() + 28);
  out.push_back(static_cast<char>(kHeaderRecord));
  PutInt32(out, kRootId);
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version
  out.push_back(static_cast<char>(kStringRecord));
  PutInt32(out, kRootId);
  // Writes the length in groups of 7 bits, lowest first, with the top bit set while more follow:
  // 300 becomes AC 02. Length 0 still writes one zero byte.
  for (auto length = static_cast<std::uint32_t>(text.size());; length >>= 7) {
    if (length < 0x80) {
      out.push_back(static_cast<char>(length));
      break;
    }
    out.push_back(static_cast<char>((length & 0x7F) | 0x80));
  }
  out.append(text);
  out.push_back(static_cast<char>(kEndRecord));
  return out;
}

// Each size check stands before the first read it covers, so a file cut at any point gets an error
// naming the part it ends in. The order of checks must be kept.
std::string UnwrapRecords(std::string_view file) {
  if (file.empty()) throw Error("the file is empty");
  if (static_cast<unsigned char>(file[0]) != kHeaderRecord)
    throw Error("not a serialization stream: it starts with record type " +
                std::to_string(static_cast<unsigned char>(file[0])) + ", not the header (0)");
  // Type at 0, root id at 1, header id at 5, major version at 9 and minor at 13, each number 4
  // bytes long. The header id is not examined.
  if (file.size() < 17) throw Error("the file ends inside the header record");
  const std::int32_t rootId = GetInt32(file, 1);
  if (GetInt32(file, 9) != 1 || GetInt32(file, 13) != 0)
    throw Error("unsupported stream version " + std::to_string(GetInt32(file, 9)) + "." +
                std::to_string(GetInt32(file, 13)));
  if (file.size() < 18) throw Error("the file ends after the header record");
  const auto type = static_cast<unsigned char>(file[17]);
  if (type != kStringRecord)
    throw Error("type error: the stream holds record type " + std::to_string(type) + ", not a string (6)");
  // The string record's type is at 17 and its id at 18, so the length prefix starts at 22.
  if (file.size() < 22) throw Error("the file ends inside the string record");
  if (GetInt32(file, 18) != rootId) throw Error("the string's object id is not the stream's root id");

  std::size_t at = 22;
  // Five groups of 7 bits make 35, more than 32 bits hold; the wider type keeps them all for the
  // range check below.
  std::uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (at >= file.size()) throw Error("the file ends inside the string's length prefix");
    // Reached when a fifth byte still has its top bit set, which stops the loop before a sixth is
    // read.
    if (shift == 35) throw Error("the string's length prefix is longer than 5 bytes");
    const auto b = static_cast<unsigned char>(file[at++]);
    length |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  if (length > static_cast<std::uint64_t>(INT32_MAX)) throw Error("the string's length prefix is out of range");
  // The loop above never moves `at` past the end, so this subtraction cannot wrap.
  if (length > file.size() - at)
    throw Error("the string's length prefix (" + std::to_string(length) + " bytes) runs past the end of the file");
  std::string text(file.substr(at, static_cast<std::size_t>(length)));
  at += static_cast<std::size_t>(length);
  if (at >= file.size()) throw Error("the file ends without its end record");
  if (static_cast<unsigned char>(file[at]) != kEndRecord)
    throw Error("record type " + std::to_string(static_cast<unsigned char>(file[at])) +
                " follows the string; only the end record (11) may");
  // The end record must be the file's last byte; anything after it means this is not a file
  // WrapRecords made.
  if (at + 1 != file.size()) throw Error(std::to_string(file.size() - at - 1) + " bytes follow the end record");
  return text;
}

std::string StoreToJson(const Store& store) {
  const nlohmann::ordered_json j = store;
  // The same conversion and settings as File_Manager::Class2Json, so both give the same text for a
  // store. Replacing bad UTF-8 matters twice: dump would otherwise throw, and DecryptText refuses
  // such text on reading.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Store JsonToStore(std::string_view json) {
  StoreReader reader;
  // Strict: one value and nothing but white space after it.
  if (!nlohmann::json::sax_parse(json, &reader, nlohmann::json::input_format_t::json, true, false))
    throw Error(reader.failure.empty() ? "the JSON text does not parse" : reader.failure);
  return std::move(reader.store);
}

// The same layers in the same order as File_Manager::SaveText, but with the caller's key. A change
// to one must be made in the other, or their files stop being interchangeable.
std::string EncodeFile(const Store& store, const Key& key) { return WrapRecords(EncryptText(StoreToJson(store), key)); }

Store DecodeFile(std::string_view file, const Key& key) { return JsonToStore(DecryptText(UnwrapRecords(file), key)); }

}  // namespace savefile
