// The record adaptation of the plug-in's load and save bindings, through its
// real bindings against the simulated host's document: what the host is
// asked (its trace) and what its records hold afterwards.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/finalepdk/composite_records.h"
#include "frame/host/fx_functions.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_state.h"
#include "tests/frame/composite_reference.h"
#include "tests/support/score_host.h"

namespace {

using reference::Field;
using reference::Table;

// Every load and save passes V unless a test picks another version. kUntouched marks the buffer
// bytes the binding must leave as the caller had them.
constexpr int V = PDK_INTERFACE_VERSION;
constexpr std::uint8_t kUntouched = 0xAB;

// Packs the words in the machine's own byte order, the form the document's records are compared
// in. Four words give eight bytes.
fxhost::RecordBytes Words(const std::vector<std::uint16_t>& words) {
  fxhost::RecordBytes bytes(words.size() * 2);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// Reads two bytes at offset in native order. The caller keeps offset + 2 within bytes.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint16_t word;
  std::memcpy(&word, &bytes[offset], 2);
  return word;
}

// The calls the host saw, each up to its result.
std::vector<std::string> Calls(const std::string& function) {
  std::vector<std::string> calls;
  // Keeps only lines beginning with the name and an open parenthesis, so a longer name containing
  // it does not match. Each line is cut at " -> " to drop the result; a line without " -> " stays
  // whole, since find then gives npos.
  for (const std::string& line : fxhost::HostCallTrace()) {
    if (line.rfind(function + "(", 0) == 0) calls.push_back(line.substr(0, line.find(" -> ")));
  }
  return calls;
}

// Formats tag and key as the trace prints them: source "OB", owner 0, index 2 gives 'otOB', {0,
// 2}. HoldSources matches this text to leave one source out.
std::string TagAndKey(const Field& source) {
  return "'ot" + source.source + "', {" + std::to_string(source.owner) + ", " + std::to_string(source.index) +
         "}";
}
// The load the binding is expected to send for each source: a 12-byte buffer, six words, and the
// version shown as 0x1B200000.
std::string LoadCall(const Field& source) {
  return "FX_LoadEData(" + TagAndKey(source) + ", buffer, 12, 0x1B200000)";
}
// Only the start of a save is fixed; the trace's later arguments are not checked.
std::string SaveCallStart(const Field& source) { return "FX_SaveEData(" + TagAndKey(source) + ", "; }

class Composite : public tempotest::ScoreTest {
 protected:
  void SetUp() override {
    ScoreTest::SetUp();
    // Each test starts from a score built with {4096, 4096}, the same arguments
    // SaveNeverStoresASourceRecordThatFailedToLoad uses when it rebuilds document_.
    UseScore({4096, 4096});
  }

  // Every source record of the table but `except`, word w of each holding
  // table.Word(source, w).
  void HoldSources(const Table& table, const std::string& except = "") {
    for (const Field& source : table.Sources()) {
      // Skipping by the traced text leaves exactly one source unheld, so its load fails.
      if (TagAndKey(source) == except) continue;
      std::vector<std::uint16_t> words;
      words.reserve(6);
      for (int w = 0; w < 6; ++w) words.push_back(table.Word(source, w));
      HoldRecord(source, words);
    }
  }
  void HoldRecord(const Field& source, const std::vector<std::uint16_t>& words) {
    const fxhost::RecordKey key{source.Tag(), source.owner, source.index};
    const fxhost::RecordBytes bytes = Words(words);
    // Replaces an existing record, else puts a new one; a failing Put ends the helper through
    // ASSERT_TRUE.
    if (!document_.Records().Replace(key, bytes)) {
      ASSERT_TRUE(document_.Records().Put(key, bytes).ok());
    }
  }

  // Loads the composite record into a buffer with room to spare, every byte
  // kUntouched before.
  std::vector<std::uint8_t> Load(const Table& table, short expectedResult = 1) {
    // Eight bytes beyond the reported size let a test see that the load wrote nothing past the
    // record.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(table.reportedSize) + 8, kUntouched);
    EDataKey key{0, 0};
    int size = 0;  // not checked: the record is the caller's whole buffer
    EXPECT_EQ(FX_LoadEData(table.tag, &key, bytes.data(), &size, V), expectedResult);
    EXPECT_EQ(size, table.reportedSize);
    return bytes;
  }

  short Save(const Table& table, const std::vector<std::uint8_t>& bytes, int version = V) {
    EDataKey key{0, 0};
    // The key passed is {0, 0}; each source record's key comes from the table's rows instead, as
    // the traced calls show.
    return FX_SaveEData(table.tag, &key, bytes.data(), table.reportedSize, version);
  }

  void StartTrace() {
    // Trace and count are cleared before tracing is switched on, so Calls and HostCallCount see
    // only what follows.
    fxhost::ClearHostCallTrace();
    fxhost::ResetHostCallCount();
    fxhost::SetHostCallTrace(true);
  }
};

class EachComposite : public Composite, public ::testing::WithParamInterface<std::string> {
 protected:
  const Table& table() const { return reference::TableNamed(GetParam()); }
};

// ---- the tables ----

TEST(CompositeTables, CountsAsTheHostInterfaceGivesThem) {
  struct Counts {
    const char* name;
    std::size_t fields, keys;
    int size;
  };
  // fields counts table rows, keys the distinct source records, size the bytes reported to the
  // caller; pfMS reads 48 fields from 23 records into 108 bytes.
  for (const Counts& c : {Counts{"pfDP", 34, 17, 72}, Counts{"pfSI", 23, 11, 54}, Counts{"pfMS", 48, 23, 108},
                          Counts{"pf05", 11, 8, 24}}) {
    const Table& table = reference::TableNamed(c.name);
    EXPECT_EQ(table.fields.size(), c.fields) << c.name;
    EXPECT_EQ(table.Sources().size(), c.keys) << c.name;
    EXPECT_EQ(table.reportedSize, c.size) << c.name;
  }
}

TEST_P(EachComposite, PlugInTableMatchesTheReferenceRowByRow) {
  const fxpdk::CompositeTable* own = fxpdk::FindCompositeTable(table().tag);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->reportedSize, table().reportedSize);
  ASSERT_EQ(own->fields.size(), table().fields.size());
  for (std::size_t i = 0; i < table().fields.size(); ++i) {
    const Field& want = table().fields[i];
    const fxpdk::CompositeField& have = own->fields[i];
    SCOPED_TRACE("row " + std::to_string(i) + ", offset " + std::to_string(want.offset));
    // The plug-in's source is two characters with no terminator, so exactly two are taken.
    EXPECT_EQ(std::string(have.source, 2), want.source);
    EXPECT_EQ(have.owner, want.owner);
    EXPECT_EQ(have.index, want.index);
    EXPECT_EQ(have.offset, want.offset);
    EXPECT_EQ(have.word, want.word);
    // kLong maps to 'l', kInverted to 'i', and any other conversion to 'w', the reference table's
    // letters.
    const char conversion = have.conversion == fxpdk::FieldConversion::kLong       ? 'l'
                            : have.conversion == fxpdk::FieldConversion::kInverted ? 'i'
                                                                                   : 'w';
    EXPECT_EQ(conversion, want.conversion);
  }
}

// ---- load ----

TEST_P(EachComposite, LoadAsksForEachSourceRecordOnceInTableOrderAndAssemblesTheFields) {
  HoldSources(table());
  StartTrace();
  const std::vector<std::uint8_t> bytes = Load(table());
  std::vector<std::string> expected;
  // One load per source in table order, even where several fields share that source.
  for (const Field& source : table().Sources()) expected.push_back(LoadCall(source));
  EXPECT_EQ(Calls("FX_LoadEData"), expected);
  // HostCallCount counts every host call, so equality shows the loads were all the host saw.
  EXPECT_EQ(fxhost::HostCallCount(), expected.size()) << "the host is asked for nothing else";
  // Bytes that no field covers (the record's end beyond its size, and for
  // pfMS bytes 106..107) keep what the caller had there.
  std::vector<std::uint8_t> want = reference::Assemble(table(), kUntouched);
  // Assemble gives the record up to its size; padding with kUntouched to the buffer's length
  // expects the eight spare bytes unchanged.
  want.resize(bytes.size(), kUntouched);
  EXPECT_EQ(bytes, want);
}

TEST_F(Composite, LongFieldHoldsTheLowWordFirst) {
  const Table& dp = reference::TableNamed("pfDP");
  HoldSources(dp);
  // Words 2 and 3 of OB {0, 2} are the long field's source; the other words hold 7, so a field
  // read from the wrong word shows.
  HoldRecord(Field{"OB", 0, 2, 0, 0, 'w'}, {7, 7, 0x1234, 0x0002, 7, 7});
  const std::vector<std::uint8_t> bytes = Load(dp);
  std::uint32_t field;
  std::memcpy(&field, &bytes[18], 4);
  EXPECT_EQ(field, 0x00021234u);  // word 2 + 65536 * word 3
}

TEST_F(Composite, MeasureSpecKeepsOMAndPGApartAndLeavesItsLastTwoBytes) {
  const Table& ms = reference::TableNamed("pfMS");
  HoldSources(ms);
  // OM and PG get distinct values, 1001 on and 2001 on, so each loaded word tells which record and
  // which word it came from.
  HoldRecord(Field{"OM", 0, 0, 0, 0, 'w'}, {1001, 1002, 1003, 1004, 1005, 1006});
  HoldRecord(Field{"PG", 0xFFFE, 0, 0, 0, 'w'}, {2001, 2002, 2003, 2004, 2005, 2006});
  StartTrace();
  std::vector<std::uint8_t> bytes = Load(ms);
  // Still 23 loads: OM and PG are separate sources though their fields sit side by side.
  EXPECT_EQ(Calls("FX_LoadEData").size(), 23u);
  EXPECT_EQ(WordAt(bytes, 72), 1001);  // OM word 0
  EXPECT_EQ(WordAt(bytes, 74), 2004);  // PG word 3, loaded after OM
  EXPECT_EQ(bytes[106], kUntouched);
  EXPECT_EQ(bytes[107], kUntouched);

  // Saved back, each value goes to the record it came from; OM word 1 is no field.
  std::uint16_t changed = 3333;
  // A change at offset 74 must reach PG word 3 only, leaving OM as held.
  std::memcpy(&bytes[74], &changed, 2);
  EXPECT_EQ(Save(ms, bytes), 1);
  EXPECT_EQ(*document_.Records().Find({FX_SourceTag('O', 'M'), 0, 0}),
            Words({1001, 1002, 1003, 1004, 1005, 1006}));
  EXPECT_EQ(*document_.Records().Find({FX_SourceTag('P', 'G'), 0xFFFE, 0}),
            Words({2001, 2002, 2003, 3333, 2005, 2006}));
  changed = 4444;
  // A change at offset 72 then reaches OM word 0, leaving its words 1 to 5 as held.
  std::memcpy(&bytes[72], &changed, 2);
  EXPECT_EQ(Save(ms, bytes), 1);
  EXPECT_EQ(*document_.Records().Find({FX_SourceTag('O', 'M'), 0, 0}),
            Words({4444, 1002, 1003, 1004, 1005, 1006}));
}

TEST_F(Composite, SizeQueryAnswersWithoutTheHost) {
  StartTrace();
  EDataKey key{0, 0};
  int size = 0;
  // Null data with a size pointer reports 24 without the host. Null data with a null size, and
  // data with a null size, both give 0, and the buffer stays untouched.
  EXPECT_EQ(FX_LoadEData(pf_05, &key, nullptr, &size, V), 1);
  EXPECT_EQ(size, 24);
  EXPECT_EQ(FX_LoadEData(pf_05, &key, nullptr, nullptr, V), 0);
  std::uint8_t bytes[24];
  std::memset(bytes, kUntouched, sizeof bytes);
  EXPECT_EQ(FX_LoadEData(pf_05, &key, bytes, nullptr, V), 0);
  EXPECT_EQ(bytes[0], kUntouched);
  // The host is never asked for a composite tag, whatever the version.
  size = 0;
  // Version 0 is still answered locally: 72 for pfDP.
  EXPECT_EQ(FX_LoadEData(pf_DP, &key, nullptr, &size, 0), 1);
  EXPECT_EQ(size, 72);
  EXPECT_EQ(fxhost::HostCallCount(), 0u);
}

TEST_F(Composite, FieldsOfASourceRecordThatFailedToLoadHoldZero) {
  const Table& ms = reference::TableNamed("pfMS");
  // OB {0, 0} is left unheld, so its load fails.
  HoldSources(ms, "'otOB', {0, 0}");
  const std::vector<std::uint8_t> bytes = Load(ms);
  // OB {0, 0} feeds offsets 2 to 12, the inverted field at 12 among them.
  for (std::size_t offset = 2; offset <= 12; offset += 2) EXPECT_EQ(WordAt(bytes, offset), 0) << offset;
  std::vector<std::uint8_t> want = reference::Assemble(ms, kUntouched);
  // Expected: bytes 2 to 13 zero, everything else as assembled.
  std::fill(want.begin() + 2, want.begin() + 14, 0);
  want.resize(bytes.size(), kUntouched);
  EXPECT_EQ(bytes, want);
}

// ---- save ----

TEST_P(EachComposite, SavingBackAnUnchangedRecordStoresNothing) {
  HoldSources(table());
  const std::vector<std::uint8_t> bytes = Load(table());
  // The whole record set is captured before the save, so any store shows as a difference.
  const auto before = document_.Records().All();
  StartTrace();
  EXPECT_EQ(Save(table(), bytes), 1);
  // Save loads every source once first; with no field changed it then stores none.
  EXPECT_EQ(Calls("FX_LoadEData").size(), table().Sources().size());
  EXPECT_TRUE(Calls("FX_SaveEData").empty());
  EXPECT_EQ(document_.Records().All(), before);
}

TEST_P(EachComposite, EachChangedFieldStoresOnlyItsSourceRecordWithOnlyItsWordsChanged) {
  for (const Field& field : table().fields) {
    SCOPED_TRACE("field at offset " + std::to_string(field.offset));
    // Each round starts from freshly held sources, so a store from an earlier round does not carry
    // over.
    HoldSources(table());
    std::vector<std::uint8_t> bytes = Load(table());
    std::vector<std::uint16_t> expected;
    expected.reserve(6);
    // expected starts as the source record's six words as held.
    for (int w = 0; w < 6; ++w) expected.push_back(table().Word(field, w));
    if (field.conversion == 'i') {
      bytes[field.offset] = 0;  // loaded as 1 from a source word 0; 0 stores word 1
      expected[field.word] = 1;
    } else {
      // Word fields take 0xFEDC; long fields also take 0x0BA9 as the high word at word + 1.
      const std::uint16_t low = 0xFEDC, high = 0x0BA9;
      std::memcpy(&bytes[field.offset], &low, 2);
      expected[field.word] = low;
      if (field.conversion == 'l') {
        std::memcpy(&bytes[field.offset + 2], &high, 2);
        expected[field.word + 1] = high;
      }
    }
    StartTrace();
    EXPECT_EQ(Save(table(), bytes), 1);
    const std::vector<std::string> saves = Calls("FX_SaveEData");
    ASSERT_EQ(saves.size(), 1u);
    // The one store must go to this field's own source record.
    EXPECT_EQ(saves[0].rfind(SaveCallStart(field), 0), 0u) << saves[0];
    EXPECT_EQ(*document_.Records().Find({field.Tag(), field.owner, field.index}), Words(expected));
  }
}

TEST_F(Composite, InvertedFieldLoadsAsItsNegationAndStoresBack0Or1) {
  const Table& ms = reference::TableNamed("pfMS");
  HoldSources(ms);
  const Field ob00{"OB", 0, 0, 0, 0, 'w'};
  HoldRecord(ob00, {1, 2, 3, 5, 4, 6});  // word 3, the inverted field's source, is neither 0 nor 1
  std::vector<std::uint8_t> bytes = Load(ms);
  // Source word 5 loads as 0, and saving 0 writes 1, not 5: a word that is neither 0 nor 1 comes
  // back as 1.
  EXPECT_EQ(WordAt(bytes, 12), 0);
  EXPECT_EQ(Save(ms, bytes), 1);  // field 0 stores as 1
  EXPECT_EQ(*document_.Records().Find({ob00.Tag(), 0, 0}), Words({1, 2, 3, 1, 4, 6}));

  // Source word 0 loads as 1; saving that 1 back matches the held 0 after inversion, so nothing is
  // stored.
  HoldRecord(ob00, {1, 2, 3, 0, 4, 6});
  bytes = Load(ms);
  EXPECT_EQ(WordAt(bytes, 12), 1);
  StartTrace();
  EXPECT_EQ(Save(ms, bytes), 1);
  EXPECT_TRUE(Calls("FX_SaveEData").empty());
}

TEST_F(Composite, SaveNeverStoresASourceRecordThatFailedToLoad) {
  const Table& dp = reference::TableNamed("pfDP");
  HoldSources(dp);
  std::vector<std::uint8_t> bytes = Load(dp);
  // The document is replaced after the load and OA {0, 0} is left out, so the save's own load of
  // it fails.
  document_ = fxhost::Document({4096, 4096});
  HoldSources(dp, "'otOA', {0, 0}");
  bytes[0] = 99;  // a field of OA {0, 0}
  const auto before = document_.Records().All();
  StartTrace();
  EXPECT_EQ(Save(dp, bytes), 1);  // success all the same
  EXPECT_TRUE(Calls("FX_SaveEData").empty());
  EXPECT_EQ(document_.Records().All(), before);
}

// One save scenario: tag, whether data is passed, size and version, the expected result, the
// source loads the host sees, and whether the composite tag itself reaches the host.
struct SaveCase {
  const char* name;
  std::uint32_t tag;
  bool withData;
  int size;
  std::uint32_t version;
  short result;
  std::size_t loads;  // source loads the host sees
  bool forwarded;     // the host sees the composite tag itself
  friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

class SaveGate : public Composite, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveGate, DecidesWhetherTheHostIsAsked) {
  const SaveCase& c = GetParam();
  // 200 zero bytes cover the largest reported size, 108.
  std::vector<std::uint8_t> bytes(200, 0);
  EDataKey key{0, 0};
  StartTrace();
  EXPECT_EQ(
      FX_SaveEData(c.tag, &key, c.withData ? bytes.data() : nullptr, c.size, static_cast<int>(c.version)),
      c.result);
  EXPECT_EQ(Calls("FX_LoadEData").size(), c.loads);
  const auto saves = Calls("FX_SaveEData");
  EXPECT_EQ(saves.size(), c.forwarded ? 1u : 0u);
  if (c.forwarded) {
    // A forwarded save carries the 'pf' composite tag itself.
    EXPECT_EQ(saves[0].rfind("FX_SaveEData('pf", 0), 0u) << saves[0];
  }
}

// Versions up to 0x07FFFFFF forward, while 0x08000000 and above are spread over pfDP's 17 sources.
// 0x80000000 turns negative through the cast to int, yet still counts as newer.
INSTANTIATE_TEST_SUITE_P(Cases, SaveGate,
                         ::testing::Values(
                             // At 0x07FFFFFF and below the binding passes the tag on; the host
                             // holds no composite record, so it answers 0.
                             SaveCase{"OldVersionForwards", pf_DP, true, 72, 0x07FFFFFF, 0, 0, true},
                             SaveCase{"VersionZeroForwards", pf_MS, true, 108, 0, 0, 0, true},
                             SaveCase{"NewerVersionSpreads", pf_DP, true, 72, 0x08000000, 1, 17, false},
                             SaveCase{"TopBitVersionIsNewer", pf_DP, true, 72, 0x80000000, 1, 17, false},
                             SaveCase{"NullData", pf_DP, false, 72, V, 0, 0, false},
                             // 48 fields of pfMS need at least 2 * 48 = 96 bytes.
                             SaveCase{"SizeBelowTwicTheFields", pf_MS, true, 95, V, 0, 0, false},
                             SaveCase{"SizeTwiceTheFields", pf_MS, true, 96, V, 1, 23, false},
                             SaveCase{"NegativeSize", pf_05, true, -1, V, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Composite, OtherTagsPassStraightThrough) {
  // A plain source tag goes to the host unchanged, one call for the load and one for the save.
  const Field oa{"OA", 0, 0, 0, 0, 'w'};
  HoldRecord(oa, {1, 2, 3, 4, 5, 6});
  StartTrace();
  std::uint16_t words[6] = {};
  EDataKey key{0, 0};
  int size = 12;
  EXPECT_EQ(FX_LoadEData(oa.Tag(), &key, words, &size, V), 1);
  EXPECT_EQ(words[3], 4);
  words[3] = 40;
  EXPECT_EQ(FX_SaveEData(oa.Tag(), &key, words, 12, V), 1);
  EXPECT_EQ(*document_.Records().Find({oa.Tag(), 0, 0}), Words({1, 2, 3, 40, 5, 6}));
  // Two host calls: the load and the save, with nothing added.
  EXPECT_EQ(fxhost::HostCallCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Tables, EachComposite, ::testing::Values("pfDP", "pfSI", "pfMS", "pf05"),
                         [](const auto& info) { return info.param; });

// ---- the fixed-size record ----

class FixedSizeRecord : public Composite {
 protected:
  static constexpr std::uint32_t kTag = FX_TAG_FRETINSTRUMENT25_3;
  // Each load passes a count of 252; the host's record may be longer.
  static constexpr int kSize = 252;

  void Hold(std::size_t size) {
    fxhost::RecordBytes bytes(size);
    // Byte i holds i * 7 + 1 cut to eight bits, so byte 251 is 1758 mod 256 = 222.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_TRUE(document_.Records().Put({kTag, 1, 0}, bytes).ok());
  }
  short LoadInto(std::vector<std::uint8_t>& buffer, int count) {
    // Key {1, 0} is the key Hold stores under.
    EDataKey key{1, 0};
    return FX_LoadEData(kTag, &key, buffer.data(), &count, V);
  }
};

TEST_F(FixedSizeRecord, HostThatSucceedsIsAskedTwice) {
  Hold(kSize);
  StartTrace();
  std::vector<std::uint8_t> buffer(kSize + 4, kUntouched);
  EXPECT_EQ(LoadInto(buffer, kSize), 1);
  const auto loads = Calls("FX_LoadEData");
  ASSERT_EQ(loads.size(), 2u);
  // When the host succeeds, the same load is sent twice with identical arguments.
  EXPECT_EQ(loads[0], loads[1]);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[kSize - 1], static_cast<std::uint8_t>(251 * 7 + 1));
  // Bytes from 252 on stay kUntouched.
  EXPECT_EQ(buffer[kSize], kUntouched);
}

TEST_F(FixedSizeRecord, HostThatWritesButAnswersFailureCountsAsSuccess) {
  // The host keeps a longer, later layout: it copies what fits and answers 0.
  Hold(kSize + 4);
  StartTrace();
  std::vector<std::uint8_t> buffer(kSize, kUntouched);
  EXPECT_EQ(LoadInto(buffer, kSize), 1);
  const auto& trace = fxhost::HostCallTrace();
  // One host call, answered 0 after copying 252 of 256 bytes, while the binding still returns 1.
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace[0].find("-> 0 (a record of 256 bytes; 252 copied)"), std::string::npos) << trace[0];
  EXPECT_EQ(buffer[kSize - 1], static_cast<std::uint8_t>(251 * 7 + 1));
}

TEST_F(FixedSizeRecord, MissingRecordLeavesTheBufferZeroedAndFails) {
  StartTrace();
  std::vector<std::uint8_t> buffer(kSize + 4, kUntouched);
  // Without a record, the load fails after one call with the first 252 bytes zeroed, though the
  // count was 256; byte 252 stays untouched.
  EXPECT_EQ(LoadInto(buffer, kSize + 4), 0);
  EXPECT_EQ(fxhost::HostCallCount(), 1u);
  for (int i = 0; i < kSize; ++i) ASSERT_EQ(buffer[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(buffer[kSize], kUntouched);
}

TEST_F(FixedSizeRecord, NullDataIsPassedOnAsAQuery) {
  Hold(kSize + 4);
  EDataKey key{1, 0};
  int size = 0;
  // Null data reaches the host as a size query, which reports the stored 256 bytes rather than
  // kSize.
  EXPECT_EQ(FX_LoadEData(kTag, &key, nullptr, &size, V), 1);
  EXPECT_EQ(size, kSize + 4);
}

using FixedSizeRecordDeathTest = FixedSizeRecord;

TEST_F(FixedSizeRecordDeathTest, ShortCountIsAFatalAssertion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::uint8_t> buffer(kSize, 0);
  // A count one below the record's size and a null count both hit this assertion. The pattern
  // escapes the asterisk and parentheses.
  const char* message =
      "Assertion failed: \\*size >= sizeof\\( EDTFretInstrument25_3 \\), function FX_LoadEData, source "
      "finalepdk";
  EXPECT_DEATH(LoadInto(buffer, kSize - 1), message);
  EDataKey key{1, 0};
  EXPECT_DEATH(FX_LoadEData(kTag, &key, buffer.data(), nullptr, V), message);
}

}  // namespace
