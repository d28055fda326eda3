// The score file's "records" and "entries" sections: what they read, what
// they refuse (with the place in the file), and that written files read
// back to the same document.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/formats/json/score_file.h"

namespace {

using fxhost::Document;
using fxhost::ParseScore;

// Lets an expected record be written as a plain byte list, converted to RecordBytes so it compares
// directly with what Find returns.
fxhost::RecordBytes Bytes(const std::vector<std::uint8_t>& bytes) { return bytes; }

// Builds expected bytes from 16-bit words by copying their memory as it lies, so each word's two
// bytes come in the machine's own byte order, the layout these tests expect for "words". The byte
// count is twice the word count: 6 words give 12 bytes.
fxhost::RecordBytes Words(const std::vector<std::uint16_t>& words) {
  fxhost::RecordBytes bytes(words.size() * 2);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

std::string Score(const std::string& sections) {
  return "{\"measures\": [4096, 4096, 3072], " + sections + "}";
}

// One record for each way of writing a tag (four characters, "0x" hex text, decimal number) and
// its bytes ("words" or "hex"), including the largest owner (65535) and index (32767) and hex
// digits in both letter cases.
TEST(RecordSection, ReadsTagsKeysAndBytesInEveryForm) {
  const auto result = ParseScore(Score(R"("records": [
      {"tag": "otOA", "owner": 0, "index": 0, "words": [1, 2, 3, 4, 65535, -1]},
      {"tag": "0x6F744F42", "owner": 65535, "index": 32767, "hex": "000102030405060708090A0b"},
      {"tag": 1326802505, "owner": 3, "index": 1, "hex": ")" +
                                       std::string(504, 'f') + R"("},
      {"tag": "0x1", "owner": 1, "index": 2, "hex": "7f"},
      {"tag": "0x12", "owner": 1, "index": 0, "words": [258]}
    ])"),
                                 "score.json");
  ASSERT_TRUE(result.ok()) << result.error();
  const fxhost::RecordStore& records = result->Records();
  // All five are kept because no two share a tag, owner and index.
  EXPECT_EQ(records.Count(), 5u);
  // -1 stands for its two's complement, 65535.
  EXPECT_EQ(*records.Find({FX_SourceTag('O', 'A'), 0, 0}), Words({1, 2, 3, 4, 65535, 65535}));
  // The hex tag text "0x6F744F42" must land on the same key as FX_SourceTag('O', 'B'); its 24 hex
  // digits are read two per byte, whatever their case, giving 12 bytes.
  EXPECT_EQ(*records.Find({FX_SourceTag('O', 'B'), 65535, 32767}),
            Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // The decimal tag 1326802505 is the number 0x4F156649, the tag the refusal cases require at
  // least 252 bytes for. The assertion guards the dereference that follows.
  ASSERT_NE(records.Find({FX_TAG_FRETINSTRUMENT25_3, 3, 1}), nullptr);
  EXPECT_EQ(records.Find({FX_TAG_FRETINSTRUMENT25_3, 3, 1})->size(), 252u);  // 504 hex digits
  // "0x1" has only three characters, so it cannot be four tag characters and is read as the number
  // 1. The hex "7f" makes a one-byte record.
  EXPECT_EQ(*records.Find({0x1, 1, 2}), Bytes({0x7F}));
  // Four characters are always the characters: "0x12" is the tag '0' 'x' '1' '2'.
  EXPECT_NE(records.Find({FX_FOURCC('0', 'x', '1', '2'), 1, 0}), nullptr);
}

// Entries are looked up by {slot, measure}: Frame({1, 2}) gathers slot 1 of measure 2, and entries
// for the same slot and measure keep their order in the file.
TEST(EntrySection, ReadsEntriesInOrderPerSlotAndMeasure) {
  const auto result = ParseScore(Score(R"("entries": [
      {"measure": 2, "slot": 1, "notes": [5, 0, 5]},
      {"measure": 1, "slot": 1, "notes": []},
      {"measure": 2, "slot": 1, "flags": 1, "notes": [{"id": 0, "flags": "0x80000000"}, {"id": -3, "flags": 17}]},
      {"measure": 2, "slot": 32767, "notes": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]}
    ])"),
                                 "score.json");
  ASSERT_TRUE(result.ok()) << result.error();
  const fxhost::EntryStore& entries = result->Entries();
  // Of the four entries, two fall on slot 1 of measure 2. The first is the one listed first in the
  // file.
  const auto& measure2 = entries.Frame({1, 2});
  ASSERT_EQ(measure2.size(), 2u);
  // A note given as a bare integer becomes that identifier with flags 0.
  EXPECT_EQ(measure2[0].notes, (std::vector<fxhost::Note>{{5, 0}, {0, 0}, {5, 0}}));
  EXPECT_EQ(measure2[1].flags, 1);
  // Note flags may be hex text or a decimal number. The u suffix keeps 0x80000000, with its top
  // bit set, an unsigned constant.
  EXPECT_EQ(measure2[1].notes, (std::vector<fxhost::Note>{{0, 0x80000000u}, {-3, 17}}));
  EXPECT_EQ(entries.Frame({1, 1}).size(), 1u);
  // An entry with no notes is still stored, and it counts toward EntryCount.
  EXPECT_TRUE(entries.Frame({1, 1})[0].notes.empty());
  // Slot 32767 is the highest slot accepted, and 12 is the most notes an entry may hold.
  EXPECT_EQ(entries.Frame({32767, 2})[0].notes.size(), 12u);
  EXPECT_EQ(entries.EntryCount(), 4u);
}

// One refused input: the case name, the section text placed after "measures", and the exact error
// expected. PrintTo makes gtest show only the name when a case fails.
struct RefusalCase {
  const char* name;
  std::string sections;
  const char* message;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class Refused : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal must fail with exactly the expected text. That text starts with the file name
// passed here and a JSON pointer to the offending value, and it holds no line break.
TEST_P(Refused, WithOneLineNamingThePlace) {
  const auto result = ParseScore(Score(GetParam().sections), "score.json");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), GetParam().message);
  EXPECT_EQ(result.error().find('\n'), std::string::npos);
}

// Wraps one object as the only element of its section, so every pointer in these cases starts with
// /records/0 or /entries/0.
std::string Record(const std::string& fields) { return "\"records\": [{" + fields + "}]"; }
std::string Entry(const std::string& fields) { return "\"entries\": [{" + fields + "}]"; }

// Byte counts are checked against each tag's size rule. An 'otOA' record holds exactly 12 bytes,
// so 5 words (10 bytes) fail. 0x4F156649 needs at least 252 bytes, and other tags take 1 to 65536.
// Further cases cover malformed tags, tags that belong to other sections, out-of-range numbers,
// and missing, doubled or unknown keys. One case repeats a key under two spellings of the same
// tag. The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Records, Refused,
    ::testing::Values(
        RefusalCase{"SourceRecordTooShort",
                    Record(R"("tag": "otOA", "owner": 0, "index": 0, "words": [1, 2, 3, 4, 5])"),
                    "score.json: /records/0/words: a record of 'otOA' holds 12 bytes, not 10"},
        RefusalCase{"SourceRecordOddHex",
                    Record(R"("tag": "otOA", "owner": 0, "index": 0, "hex": "0102030")"),
                    "score.json: /records/0/hex: the hex text has an odd number of digits: a byte is two"},
        RefusalCase{"FixedSizeRecordTooShort",
                    Record(R"("tag": "0x4F156649", "owner": 0, "index": 0, "hex": "00")"),
                    "score.json: /records/0/hex: a record of 0x4F156649 holds at least 252 bytes, not 1"},
        RefusalCase{"EmptyRecord", Record(R"("tag": "abcd", "owner": 0, "index": 0, "words": [])"),
                    "score.json: /records/0/words: a record of 'abcd' holds 1 to 65536 bytes, not 0"},
        RefusalCase{
            "TagOfThreeCharacters", Record(R"("tag": "otO", "owner": 0, "index": 0, "words": [1])"),
            "score.json: /records/0/tag: \"otO\" is no tag: a tag is four characters such as \"otOA\", "
            "or a number such as \"0x4F156649\""},
        RefusalCase{"TagWithAControlCharacter",
                    Record(R"("tag": "ot\tA", "owner": 0, "index": 0, "words": [1])"),
                    "score.json: /records/0/tag: \"ot\\tA\" is no tag: a tag is four characters such as "
                    "\"otOA\", or a number such as \"0x4F156649\""},
        RefusalCase{"TagNumberTooLarge", Record(R"("tag": 4294967296, "owner": 0, "index": 0, "words": [1])"),
                    "score.json: /records/0/tag: expected an integer from 0 to 4294967295, found 4294967296"},
        RefusalCase{"TagHexTooLong", Record(R"("tag": "0x123456789", "owner": 0, "index": 0, "words": [1])"),
                    "score.json: /records/0/tag: \"0x123456789\" is no tag: a tag is four characters such as "
                    "\"otOA\", or a number such as \"0x4F156649\""},
        RefusalCase{"TempoTag",
                    Record(R"("tag": "otAC", "owner": 1, "index": 0, "words": [1, 2, 3, 4, 5, 6])"),
                    "score.json: /records/0/tag: tempo records belong in \"tempo\""},
        RefusalCase{
            "CompositeTag", Record(R"("tag": "pfDP", "owner": 0, "index": 0, "words": [1])"),
            "score.json: /records/0/tag: 'pfDP' is a composite record that the plug-in assembles from "
            "its source records; the host never holds it"},
        RefusalCase{"LayoutTag", Record(R"("tag": "SOPS", "owner": 1, "index": 0, "words": [1])"),
                    "score.json: /records/0/tag: 'SOPS' is a record of the score's layout: it belongs in "
                    "\"layout\""},
        RefusalCase{"OwnerOutOfRange", Record(R"("tag": "otOA", "owner": 65536, "index": 0, "words": [1])"),
                    "score.json: /records/0/owner: expected an integer from 0 to 65535, found 65536"},
        RefusalCase{"IndexNegative", Record(R"("tag": "otOA", "owner": 0, "index": -1, "words": [1])"),
                    "score.json: /records/0/index: expected an integer from 0 to 32767, found -1"},
        RefusalCase{"IndexTooLarge", Record(R"("tag": "otOA", "owner": 0, "index": 32768, "words": [1])"),
                    "score.json: /records/0/index: expected an integer from 0 to 32767, found 32768"},
        RefusalCase{"WordOutOfRange", Record(R"("tag": "otOA", "owner": 0, "index": 0, "words": [1, 65536])"),
                    "score.json: /records/0/words/1: expected an integer from -32768 to 65535, found 65536"},
        RefusalCase{"HexNotHex", Record(R"("tag": "otOA", "owner": 0, "index": 0, "hex": "00zz")"),
                    "score.json: /records/0/hex: character 3 of the hex text is not a hex digit"},
        RefusalCase{"BytesTwice",
                    Record(R"("tag": "otOA", "owner": 0, "index": 0, "hex": "00", "words": [])"),
                    "score.json: /records/0: give the bytes once, as \"words\" or as \"hex\""},
        RefusalCase{"NoBytes", Record(R"("tag": "otOA", "owner": 0, "index": 0)"),
                    "score.json: /records/0: missing key \"words\" (or \"hex\"): the record's bytes"},
        RefusalCase{"NoTag", Record(R"("owner": 0, "index": 0, "words": [1])"),
                    "score.json: /records/0: missing key \"tag\""},
        RefusalCase{
            "UnknownKey", Record(R"("tag": "otOA", "owner": 0, "index": 0, "bytes": [1])"),
            "score.json: /records/0/bytes: unknown key \"bytes\" (expected one of: tag, owner, index, "
            "words, hex)"},
        RefusalCase{"SameKeyTwice",
                    R"("records": [{"tag": "otOA", "owner": 0, "index": 0, "words": [1, 2, 3, 4, 5, 6]},
                                   {"tag": "0x6F744F41", "owner": 0, "index": 0, "words": [1, 2, 3, 4, 5, 6]}])",
                    "score.json: /records/1: 'otOA' {0, 0} is given twice (first at /records/0)"},
        RefusalCase{"NotAnArray", R"("records": {})",
                    "score.json: /records: expected an array of records, found an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// A measure must lie within the score's three measures, and slots start at 1. An entry holds at
// most 12 notes, and note identifiers fit 16 signed bits. A flags word must be hex text beginning
// "0x" or a number, entry flags must fit 0 to 255, and each note must be an integer or an object.
INSTANTIATE_TEST_SUITE_P(
    Entries, Refused,
    ::testing::Values(
        RefusalCase{"MeasureTheScoreLacks", Entry(R"("measure": 4, "slot": 1, "notes": [])"),
                    "score.json: /entries/0/measure: expected an integer from 1 to 3, found 4"},
        RefusalCase{"SlotZero", Entry(R"("measure": 1, "slot": 0, "notes": [])"),
                    "score.json: /entries/0/slot: expected an integer from 1 to 32767, found 0"},
        RefusalCase{"ThirteenNotes",
                    Entry(R"("measure": 1, "slot": 1, "notes": [1,2,3,4,5,6,7,8,9,10,11,12,13])"),
                    "score.json: /entries/0/notes: 13 notes: an entry holds at most 12"},
        RefusalCase{"NoteIdOutOfRange", Entry(R"("measure": 1, "slot": 1, "notes": [1, 32768])"),
                    "score.json: /entries/0/notes/1: expected an integer from -32768 to 32767, found 32768"},
        RefusalCase{
            "NoteFlagsNotHex", Entry(R"("measure": 1, "slot": 1, "notes": [{"id": 1, "flags": "x80"}])"),
            "score.json: /entries/0/notes/0/flags: expected a flags word such as \"0x80000000\", found "
            "the string \"x80\""},
        RefusalCase{"EntryFlagsTooLarge", Entry(R"("measure": 1, "slot": 1, "flags": 256, "notes": [])"),
                    "score.json: /entries/0/flags: expected an integer from 0 to 255, found 256"},
        RefusalCase{"NoNotes", Entry(R"("measure": 1, "slot": 1)"),
                    "score.json: /entries/0: missing key \"notes\""},
        RefusalCase{
            "NoteOfAnotherKind", Entry(R"("measure": 1, "slot": 1, "notes": ["5"])"),
            "score.json: /entries/0/notes/0: expected a note: its identifier, or {\"id\", \"flags\"}, "
            "found the string \"5\""}),
    [](const auto& info) { return std::string(info.param.name); });

// With no measures there is no valid range, so the refusal says the score has none instead of
// quoting a range.
TEST(EntrySection, RefusedInAScoreWithoutMeasures) {
  const auto result =
      ParseScore(R"({"measures": [], "entries": [{"measure": 1, "slot": 1, "notes": []}]})", "s.json");
  EXPECT_EQ(result.error(), "s.json: /entries/0/measure: the score has no measures");
}

// Builds a document by hand with records of every kind of tag and size, and entries with flagged,
// plain and empty notes, then writes it and reads it back.
TEST(RecordAndEntrySections, WrittenTextReadsBackToTheSameDocument) {
  Document document({4096, 4096});
  ASSERT_TRUE(document.Records().Put({FX_SourceTag('O', 'A'), 0, 0}, Words({1, 2, 3, 4, 5, 65535})).ok());
  // Owner 0xFFFE and index 7 check that keys other than zero survive the round trip.
  ASSERT_TRUE(document.Records().Put({FX_SourceTag('P', 'G'), 0xFFFE, 7}, Words({9, 9, 9, 9, 9, 9})).ok());
  // 256 bytes, above the 252 this tag requires at least.
  ASSERT_TRUE(document.Records().Put({FX_TAG_FRETINSTRUMENT25_3, 2, 0}, fxhost::RecordBytes(256, 0xC3)).ok());
  // Three bytes cannot be split into 16-bit words, so this record must go out as hex. Its tag 1
  // must be written as eight-digit hex text.
  ASSERT_TRUE(document.Records().Put({0x00000001, 1, 0}, Bytes({1, 2, 3})).ok());
  // A tag holding a quote and a backslash checks that the writer escapes tag characters so that
  // the text still parses.
  ASSERT_TRUE(document.Records().Put({FX_FOURCC('a', '"', '\\', 'z'), 1, 0}, Bytes({4})).ok());
  // Slot 1 of measure 2 gets three entries: one with a flagged note and a plain note, one with
  // entry flags 1 and a flagged note, and an empty one.
  document.Entries().SetFrame({1, 2}, {fxhost::Entry{0, {{6, 0x60000}, {7, 0}}},
                                       fxhost::Entry{1, {{0, 0x80000000u}}}, fxhost::Entry{}});
  document.Entries().SetFrame({3, 1}, {fxhost::Entry{0, {{-5, 0}}}});

  const std::string text = fxhost::ScoreToJson(document);
  const auto read = ParseScore(text, "written.json");
  ASSERT_TRUE(read.ok()) << read.error() << "\n" << text;
  EXPECT_EQ(read->Records().All(), document.Records().All());
  EXPECT_EQ(read->Entries().All(), document.Entries().All());
  // Writing the document that was read must reproduce the text byte for byte, so the output
  // depends only on the document's contents.
  EXPECT_EQ(fxhost::ScoreToJson(*read), text);
  // Short records as words, the rest as hex; a note with flags as an object.
  EXPECT_NE(text.find(R"({"tag": "otOA", "owner": 0, "index": 0, "words": [1, 2, 3, 4, 5, 65535]})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"({"tag": "0x00000001", "owner": 1, "index": 0, "hex": "010203"})"),
            std::string::npos);
  // A note with nonzero flags is written as an object with its flags as eight hex digits, while a
  // note without flags stays a bare identifier.
  EXPECT_NE(text.find(R"({"measure": 2, "slot": 1, "notes": [{"id": 6, "flags": "0x00060000"}, 7]})"),
            std::string::npos);
  // The default Entry{} is written with an empty notes list.
  EXPECT_NE(text.find(R"({"measure": 2, "slot": 1, "notes": []})"), std::string::npos);
  // A document without either writes neither.
  const std::string plain = fxhost::ScoreToJson(Document({4096}));
  EXPECT_EQ(plain.find("records"), std::string::npos);
  EXPECT_EQ(plain.find("entries"), std::string::npos);
}

}  // namespace
