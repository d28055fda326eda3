/*
 * Reads and writes the "records" section, an array of raw host records each keyed by tag, owner
 * and index. On reading, every item is checked against the RecordStore's tag and size rules, and a
 * key given twice is refused before the bytes are put into the document. Bytes can be given either
 * as 16-bit words or as a hex text. The writer picks words for even-length records of up to 32
 * bytes and hex otherwise, so the reader accepts both forms.
 */
#include "fxhost/formats/json/record_section.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "fxhost/document/record_text.h"

namespace fxhost {

namespace {

using json_checks::Child;
using json_checks::json;
using json_checks::Refusal;

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Called only on characters IsHexDigit accepted. The | 0x20 lowercases a letter, so 'B' and 'b'
// both give 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A tag is either an integer from 0 to 0xFFFFFFFF or a string that ParseTag must accept.
// ParseTag's message becomes the Refusal's message.
std::uint32_t ReadTag(const json& value, const std::string& at) {
  if (value.is_number_integer()) {
    return static_cast<std::uint32_t>(json_checks::IntegerIn(value, at, 0, 0xFFFFFFFF));
  }
  if (!value.is_string()) {
    throw Refusal{at, "expected a tag (four characters such as \"otOA\", or a number), found " +
                          json_checks::Describe(value)};
  }
  const Result<std::uint32_t> tag = ParseTag(value.get<std::string>());
  if (!tag) throw Refusal{at, tag.error()};
  return *tag;
}

// A word may be given from -32768 to 65535. A negative word keeps its 16-bit pattern, so -1 stores
// the same bytes as 65535. Bytes go in the machine's byte order, the same order the writer reads
// them back in.
RecordBytes ReadWords(const json& value, const std::string& at) {
  if (!value.is_array())
    throw Refusal{at, "expected an array of 16-bit words, found " + json_checks::Describe(value)};
  RecordBytes bytes;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto word =
        static_cast<std::uint16_t>(json_checks::IntegerIn(value[i], Child(at, i), -32768, 65535));
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&word);
    bytes.insert(bytes.end(), raw, raw + 2);
  }
  return bytes;
}

RecordBytes ReadHex(const json& value, const std::string& at) {
  if (!value.is_string())
    throw Refusal{at, "expected a text of hex digits, found " + json_checks::Describe(value)};
  const std::string text = value.get<std::string>();
  // Every character is checked before the length, so a bad digit is reported by its position even
  // when the count is odd.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsHexDigit(text[i])) {
      throw Refusal{at, "character " + std::to_string(i + 1) + " of the hex text is not a hex digit"};
    }
  }
  if (text.size() % 2 != 0) throw Refusal{at, "the hex text has an odd number of digits: a byte is two"};
  RecordBytes bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    // Two digits make one byte, high digit first, so "0aFF" gives the bytes 0x0a and 0xff.
    bytes.push_back(static_cast<std::uint8_t>(HexValue(text[i]) * 16 + HexValue(text[i + 1])));
  }
  return bytes;
}

// Four printable characters as themselves, any other tag as a number.
std::string TagInFile(std::uint32_t tag) {
  const std::string text = TagText(tag);  // 'otOA' or 0x4F156649
  // When TagText returns the quoted form, the substring keeps the four characters between the
  // quotes. Otherwise TagText's text is written as a JSON string.
  return text.front() == '\'' ? json(text.substr(1, 4)).dump() : json(text).dump();
}

std::string KeyPhrase(const RecordKey& key) {
  return TagText(key.tag) + " {" + std::to_string(key.owner) + ", " + std::to_string(key.index) + "}";
}

}  // namespace

void ReadRecordSection(const json& value, const std::string& at, Document& document) {
  if (!value.is_array())
    throw Refusal{at, "expected an array of records, found " + json_checks::Describe(value)};
  // Remembers where each key first appeared, so a duplicate's message can name both places.
  std::map<RecordKey, std::string> places;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& item = value[i];
    const std::string itemAt = Child(at, i);
    if (!item.is_object()) {
      throw Refusal{itemAt,
                    "expected a record {\"tag\", \"owner\", \"index\", \"words\" or \"hex\"}, found " +
                        json_checks::Describe(item)};
    }
    json_checks::CheckKeys(item, itemAt, {"tag", "owner", "index", "words", "hex"});
    RecordKey key;
    key.tag = ReadTag(json_checks::Required(item, itemAt, "tag"), Child(itemAt, "tag"));
    if (std::string why = RecordStore::RefusedTag(key.tag); !why.empty())
      throw Refusal{Child(itemAt, "tag"), why};
    key.owner = static_cast<std::uint16_t>(json_checks::IntegerIn(
        json_checks::Required(item, itemAt, "owner"), Child(itemAt, "owner"), 0, 65535));
    key.index = static_cast<std::int16_t>(json_checks::IntegerIn(
        json_checks::Required(item, itemAt, "index"), Child(itemAt, "index"), 0, RecordStore::kMaxIndex));
    const bool hasWords = item.contains("words");
    const bool hasHex = item.contains("hex");
    // Exactly one of "words" and "hex" must be present. Both together is refused, and so is
    // neither.
    if (hasWords == hasHex) {
      throw Refusal{itemAt, hasWords ? "give the bytes once, as \"words\" or as \"hex\""
                                     : "missing key \"words\" (or \"hex\"): the record's bytes"};
    }
    const std::string bytesAt = Child(itemAt, hasWords ? "words" : "hex");
    RecordBytes bytes = hasWords ? ReadWords(item["words"], bytesAt) : ReadHex(item["hex"], bytesAt);
    const RecordSizeRule rule = RecordStore::SizeRule(key.tag);
    // The size rule is checked before the duplicate check, so a wrong-sized duplicate is reported
    // for its size.
    if (!rule.Allows(bytes.size())) {
      throw Refusal{bytesAt, "a record of " + TagText(key.tag) + " holds " + rule.Describe() + ", not " +
                                 std::to_string(bytes.size())};
    }
    if (const auto earlier = places.find(key); earlier != places.end()) {
      throw Refusal{itemAt, KeyPhrase(key) + " is given twice (first at " + earlier->second + ")"};
    }
    places.emplace(key, itemAt);
    // Put can still refuse a record that passed these checks. Its message is reported at the item.
    if (Status put = document.Records().Put(key, std::move(bytes)); !put) throw Refusal{itemAt, put.error()};
  }
}

std::optional<std::string> WriteRecordSection(const Document& document) {
  // An empty store writes no section at all.
  if (document.Records().Count() == 0) return std::nullopt;
  constexpr std::size_t kMaxWordBytes = 32;
  std::string text;
  for (const auto& [key, bytes] : document.Records().All()) {
    // The first record opens the array, and each later one is preceded by a comma.
    text += text.empty() ? "[\n" : ",\n";
    text += "    {\"tag\": " + TagInFile(key.tag) + ", \"owner\": " + std::to_string(key.owner) +
            ", \"index\": " + std::to_string(key.index);
    // Even-length records of up to 32 bytes (16 words) are written as words. An empty record is
    // even, so it writes "words": [].
    if (bytes.size() % 2 == 0 && bytes.size() <= kMaxWordBytes) {
      text += ", \"words\": [";
      for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint16_t word;
        std::memcpy(&word, bytes.data() + i, 2);
        text += (i == 0 ? "" : ", ") + std::to_string(word);
      }
      text += "]}";
    } else {
      text += ", \"hex\": \"";
      char digits[3];
      for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
      }
      text += "\"}";
    }
  }
  return text + "\n  ]";
}

}  // namespace fxhost
