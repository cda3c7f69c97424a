// The save file's layers, byte for byte: Base64, the cipher, the records and the JSON text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/persistence/SaveCodec.h"
#include "game/persistence/Store.h"

using savefile::Key;

namespace {

// The dereference relies on the key text having at least 16 characters, because KeyFromText
// returns an empty optional for less. The static keeps one parsed key for the tests that need no
// special one.
const Key& GameKey() {
  static const Key key = *savefile::KeyFromText("PlumeRod_TarsoVin");
  return key;
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // unsigned char keeps c >> 4 within 0 to 15. A signed char holding 0xac would give a negative
  // index; here it gives "ac".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  std::string out;
  // The i + 1 bound takes whole pairs, so an odd last digit is dropped silently. std::stoi throws
  // on a pair such as "zz".
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  // The vectors cover the three possible tails: a multiple of 3 bytes needs no padding, one byte
  // over ends in "==" and two bytes over end in "=".
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(savefile::Base64Encode(plain), encoded) << plain;
    EXPECT_EQ(savefile::Base64Decode(encoded), plain) << encoded;
  }
  // Every byte value, so "+" and "/" and high bytes are covered.
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(savefile::Base64Decode(savefile::Base64Encode(all)), all);
  // By hand: 11111011 11111111 splits into 62, 63 and, filled up with two zero bits, 60. Those are
  // "+", "/" and "8", and one "=" completes the group of four.
  EXPECT_EQ(savefile::Base64Encode("\xfb\xff"), "+/8=");
}

TEST(Base64, RefusesTextOutsideTheStandardForm) {
  // In order: padding one short, padding left out, a single character that cannot carry a byte, a
  // line end, the two URL-alphabet characters, "=" in front, "=" in the middle, a space, and a
  // byte above ASCII.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm-v", "Zm_v", "=Zm9", "Zg==Zg==", "Zm 9v", "Zm9\x80"}) {
    EXPECT_THROW(savefile::Base64Decode(bad), savefile::Error) << bad;
  }
}

TEST(Cipher, IsAes128EcbWithTheFirstSixteenBytesOfTheKeyText) {
  // FIPS-197 appendix C.1: one block under key 00..0f.
  Key key{};
  for (int i = 0; i < 16; ++i) key[i] = static_cast<unsigned char>(i);
  const std::string block = Unhex("00112233445566778899aabbccddeeff");
  const std::string cipher = savefile::Encipher(block, key);
  ASSERT_EQ(cipher.size(), 32u);  // a whole block of padding follows a full block
  EXPECT_EQ(Hex(cipher.substr(0, 16)), "69c4e0d86a7b0430d8cdb78070b4c55a");
  // ECB: equal blocks give equal cipher blocks.
  EXPECT_EQ(savefile::Encipher(block + block, key).substr(16, 16), cipher.substr(0, 16));
  EXPECT_EQ(savefile::Decipher(cipher, key), block);

  // Only the first 16 bytes of the key text count; fewer than 16 is no key.
  EXPECT_EQ(savefile::KeyFromText("PlumeRod_TarsoVin"), savefile::KeyFromText("PlumeRod_TarsoVi"));
  EXPECT_EQ(savefile::KeyFromText("PlumeRod_TarsoVinXYZ"), savefile::KeyFromText("PlumeRod_TarsoVin"));
  EXPECT_FALSE(savefile::KeyFromText("PlumeRod_Tarso").has_value());
}

TEST(Cipher, PadsEveryLengthUpToTheNextWholeBlock) {
  for (size_t n = 0; n <= 48; ++n) {
    const std::string plain(n, 'x');
    const std::string cipher = savefile::Encipher(plain, GameKey());
    // Padding adds 1 to 16 bytes, never 0: lengths 0 and 15 both give 16 bytes, 16 gives 32 and 48
    // gives 64.
    EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
    EXPECT_EQ(savefile::Decipher(cipher, GameKey()), plain) << n;
  }
}

TEST(Cipher, RefusesWrongLengthsAndWrongPadding) {
  const std::string good = savefile::Encipher("{}", GameKey());
  EXPECT_THROW(savefile::Decipher("", GameKey()), savefile::Error);
  EXPECT_THROW(savefile::Decipher(good.substr(0, 15), GameKey()), savefile::Error);
  EXPECT_THROW(savefile::Decipher(good + "x", GameKey()), savefile::Error);
  // Another key deciphers to noise whose padding does not check out.
  const Key other = *savefile::KeyFromText("AnotherKeyText_16");
  EXPECT_THROW(savefile::Decipher(good, other), savefile::Error);
  // A lone block of text ends in a byte ('a') that is no padding length.
  std::string noPad = savefile::Encipher(std::string(16, 'a'), GameKey()).substr(0, 16);
  EXPECT_THROW(savefile::Decipher(noPad, GameKey()), savefile::Error);
  // A cipher of the empty text is all padding and deciphers to the empty text.
  EXPECT_EQ(savefile::Decipher(savefile::Encipher("", GameKey()), GameKey()), "");
}

TEST(Utf8, AcceptsWellFormedTextOnly) {
  EXPECT_TRUE(savefile::IsUtf8(""));
  EXPECT_TRUE(savefile::IsUtf8("plain ascii"));
  EXPECT_TRUE(savefile::IsUtf8("파일 저장 성공"));
  EXPECT_TRUE(savefile::IsUtf8("\xf0\x9f\x8d\x80"));  // U+1F340
  // In order: a continuation byte on its own, overlong forms of "/" in two and three bytes, a
  // surrogate (U+D800), a value above U+10FFFF, a sequence cut short, and a byte UTF-8 does not
  // use.
  for (const char* bad : {"\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\xff"}) {
    size_t at = 99;
    EXPECT_FALSE(savefile::IsUtf8(std::string("ok") + bad, &at)) << Hex(bad);
    // The offset is where the bad sequence starts, not where the fault shows: "ok" fills 0 and 1,
    // and even the cut \xe2\x82, which runs out at 4, reports 2. The start value 99 would reveal
    // an offset left unset.
    EXPECT_EQ(at, 2u);
  }
}

TEST(Records, AnEmptyStoreIsTheFortyEightByteFile) {
  const std::string file = savefile::EncodeFile(Store{}, GameKey());
  // "{}" pads to 16 bytes, which is 24 characters of Base64. The fixed records take 22 bytes, the
  // length prefix one and the end record one: 22 + 1 + 24 + 1 = 48.
  ASSERT_EQ(file.size(), 48u);
  EXPECT_EQ(Hex(file.substr(0, 23)),
            "00"        // header record
            "01000000"  // root id 1
            "ffffffff"  // header id -1
            "01000000"  // major version 1
            "00000000"  // minor version 0
            "06"        // string record
            "01000000"  // object id 1
            "18");      // 24 characters follow
  const std::string base64 = file.substr(23, 24);
  EXPECT_EQ(base64.substr(22), "==");
  EXPECT_EQ(savefile::Decipher(savefile::Base64Decode(base64), GameKey()), "{}");
  EXPECT_EQ(static_cast<unsigned char>(file[47]), 11);
}

TEST(Records, ASixteenByteJsonTextTakesAWholePaddingBlock) {
  Store sixteen{{"abcde", {"xy"}}};
  const std::string json = savefile::StoreToJson(sixteen);
  ASSERT_EQ(json.size(), 16u) << json;
  const std::string base64 = savefile::EncryptText(json, GameKey());
  EXPECT_EQ(savefile::Base64Decode(base64).size(), 32u);
  EXPECT_EQ(base64.size(), 44u);
  const std::string file = savefile::EncodeFile(sixteen, GameKey());
  // 32 cipher bytes make 11 groups of four characters, so 44. The other 24 bytes are the 22 fixed
  // ones, the one-byte prefix and the end record.
  EXPECT_EQ(file.size(), 24u + 44u);
  EXPECT_EQ(static_cast<unsigned char>(file[22]), 44);
}

TEST(Records, LengthPrefixGrowsByASevenBitGroupAtATime) {
  struct Case {
    size_t length;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {0, "00"}, {127, "7f"}, {128, "8001"}, {300, "ac02"}, {16383, "ff7f"}, {16384, "808001"},
  };
  for (const auto& c : cases) {
    const std::string text(c.length, 'A');
    const std::string file = savefile::WrapRecords(text);
    const size_t prefixBytes = c.prefix.size() / 2;
    // Low seven bits come first, and the top bit says that another byte follows. For 300 the low
    // group is 44 (0x2c), stored as 0xac, and 300 >> 7 = 2 is the second byte, so "ac02".
    EXPECT_EQ(Hex(file.substr(22, prefixBytes)), c.prefix) << c.length;
    EXPECT_EQ(file.size(), 23 + prefixBytes + c.length) << c.length;
    EXPECT_EQ(static_cast<unsigned char>(file.back()), 11);
    EXPECT_EQ(savefile::UnwrapRecords(file), text) << c.length;
  }
}

TEST(Records, AStoreOfTwoHundredCharactersOfBase64HasATwoBytePrefix) {
  Store store;
  for (int i = 0; i < 8; ++i) store.Set("Stage_ClearTime_1_" + std::to_string(i), {"23.41567"});
  const std::string file = savefile::EncodeFile(store, GameKey());
  // Eight members of 34 characters, seven commas and two braces make 281 characters of JSON,
  // padded to 288 bytes and 384 characters of Base64. The prefix is then 0x80 0x03.
  const size_t length = file.size() - 25;  // header 22, prefix 2, end 1
  ASSERT_GE(length, 128u);
  ASSERT_LT(length, 16384u);
  EXPECT_EQ(static_cast<unsigned char>(file[22]), (length & 0x7f) | 0x80);
  EXPECT_EQ(static_cast<unsigned char>(file[23]), length >> 7);
  EXPECT_EQ(savefile::DecodeFile(file, GameKey()), store);
}

TEST(Json, IsCompactInStoreOrder) {
  Store store;
  store.Set("Stage_Unlock_List", {"", "1_1"});
  store.Set("Option_SoundVolume", {"1"});
  EXPECT_EQ(savefile::StoreToJson(store), R"({"Stage_Unlock_List":["","1_1"],"Option_SoundVolume":["1"]})");
  EXPECT_EQ(savefile::StoreToJson(Store{}), "{}");
  EXPECT_EQ(savefile::StoreToJson(Store{{"Empty", {}}}), R"({"Empty":[]})");
  // Characters outside printable ASCII are escaped or kept as UTF-8, as JSON allows.
  EXPECT_EQ(savefile::StoreToJson(Store{{"q", {"a\"b\\c\n\x01"}}}), R"({"q":["a\"b\\c\n\u0001"]})");
  EXPECT_EQ(savefile::StoreToJson(Store{{"k", {"금"}}}), "{\"k\":[\"금\"]}");
}

TEST(Json, ReadsAnyObjectOfTextListsWithAnyWhiteSpaceAndOrder) {
  const Store store = savefile::JsonToStore(" {\n \"b\" : [ \"2\" , \"3\" ] ,\t\"a\":[],\r\n\"c\":[\"\\u00e9\"] } ");
  Store expected;
  expected.Set("b", {"2", "3"});
  expected.Set("a", {});
  expected.Set("c", {"é"});
  EXPECT_EQ(store, expected);
  // A key given twice keeps its first place and takes its last list.
  const Store twice = savefile::JsonToStore(R"({"a":["1"],"b":["x"],"a":["2"]})");
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice.begin()->first, "a");
  EXPECT_EQ(*twice.Find("a"), Store::List{"2"});
}

TEST(Json, RefusesEverythingButAnObjectOfTextLists) {
  // The cases cover texts cut short, roots that are no object, members that are no list, list
  // items that are no text, anything after the object, a trailing comma, single quotes and a
  // comment. The parser has to be strict about all of them.
  for (const char* bad :
       {"", "{", "[]", "\"x\"", "null", "{\"a\":\"b\"}", "{\"a\":[1]}", "{\"a\":[[\"x\"]]}", "{\"a\":[{}]}",
        "{\"a\":[null]}", "{\"a\":{}}", "{} {}", "{}x", "{\"a\":[\"x\",]}", "{'a':[]}", "{\"a\":[\"x\"]} // c"}) {
    EXPECT_THROW(savefile::JsonToStore(bad), savefile::Error) << bad;
  }
}

TEST(Store, KeepsFirstInsertionOrderAndCopiesDeeply) {
  Store store;
  store.Set("z", {"1"});
  store.Set("a", {"2"});
  // Ensure hands out the stored list itself, so the push_back lands in the store, and a key that
  // is already present keeps its place.
  store.Ensure("z").push_back("3");
  std::vector<std::string> keys;
  for (const auto& [k, v] : store) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a"}));
  Store copy = store;
  copy.Ensure("z").push_back("4");
  EXPECT_EQ(store.Find("z")->size(), 2u);
  EXPECT_NE(copy, store);
  // The ordered_json form says the same as the text form.
  const nlohmann::ordered_json j = store;
  EXPECT_EQ(j.dump(), savefile::StoreToJson(store));
  EXPECT_EQ(j.get<Store>(), store);
  // The direct conversion reports a wrong element with the JSON library's own type_error, while
  // JsonToStore reports it as savefile::Error.
  EXPECT_THROW(nlohmann::ordered_json::parse(R"({"a":[1]})").get<Store>(), nlohmann::json::type_error);
}

TEST(SaveFile, RoundTripsKeysInOrderAndIsByteIdenticalWhenSavedTwice) {
  Store store;
  store.Set("Stage_Unlock_List", {"", "1_1", "1_2"});
  store.Set("Stage_Clear_List", {""});
  store.Set("Stage_ClearTime_1_1", {"23.41567"});
  store.Set("Empty", {});
  store.Set("Option_SoundVolume", {"1"});
  const std::string first = savefile::EncodeFile(store, GameKey());
  // Equal stores must give equal bytes, so nothing in the file may depend on time or chance.
  EXPECT_EQ(savefile::EncodeFile(store, GameKey()), first);
  const Store back = savefile::DecodeFile(first, GameKey());
  EXPECT_EQ(back, store);
  EXPECT_EQ(savefile::StoreToJson(back), savefile::StoreToJson(store));
}

}  // namespace
