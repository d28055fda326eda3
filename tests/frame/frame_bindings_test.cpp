// The four frame bindings through the plug-in's real bindings against the
// simulated host: the host sees each frame normalised, and stores it so.
// The frame's fields are packed: they are copied before a comparison binds
// a reference to them.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/finalepdk/edit_depth.h"
#include "frame/finalepdk/frame_normalisation.h"
#include "frame/host/fx_functions.h"
#include "fxhost/host/frame_host_functions.h"
#include "fxhost/host/host_state.h"
#include "tests/support/score_host.h"

namespace {

// Shorthand for the interface version that every binding call below passes.
constexpr int V = PDK_INTERFACE_VERSION;

// Every note starts with flags 0, so any flag bits the tests see later were set by normalisation.
fxhost::Entry Notes(const std::vector<std::int16_t>& ids) {
  fxhost::Entry entry;
  for (std::int16_t id : ids) entry.notes.push_back(fxhost::Note{id, 0});
  return entry;
}

std::vector<std::int16_t> Ids(const fxhost::Entry& entry) {
  std::vector<std::int16_t> ids;
  for (const fxhost::Note& note : entry.notes) ids.push_back(note.id);
  return ids;
}

// Each test begins with frame (1, 2) stored in the simulated host as four entries: a shared id
// plus a zero, three equal ids, a rest and twelve distinct ids. SetUp then loads that frame
// through the real binding.
class FrameBindings : public tempotest::ScoreTest {
 protected:
  void SetUp() override {
    ScoreTest::SetUp();
    UseScore({4096, 4096});
    std::vector<fxhost::Entry> entries = {Notes({5, 0, 5}), Notes({3, 3, 3}), Notes({}),
                                          Notes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})};
    document_.Entries().SetFrame(kFrame, entries);
    // The trace is switched on before the load, so the last traced call is always that of the
    // binding the test ran.
    fxhost::SetHostCallTrace(true);
    ASSERT_EQ(FX_LoadTGF(&frame_, kFrame.slot, kFrame.measure, 0, V), 1);
    ASSERT_EQ(std::int16_t{frame_.entryCount}, 4);
  }
  void TearDown() override {
    FX_FreeTGF(&frame_, V);
    // CanAddNoteRecordToRests is global, and one test clears it; restoring it to 1 here keeps the
    // next test from inheriting 0.
    CanAddNoteRecordToRests = 1;
    ScoreTest::TearDown();
  }
  const std::vector<fxhost::Entry>& Stored() const { return document_.Entries().Frame(kFrame); }
  // The entries array was filled by the load, so a change made through it reaches the host only
  // when a binding sends the frame back.
  EXENTRY& EntryAt(int i) { return frame_.entries[i]; }

  static constexpr fxhost::FrameKey kFrame{1, 2};
  EFRAME frame_{};
};

TEST_F(FrameBindings, SaveStoresTheNormalisedEntries) {
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 1);
  const auto& stored = Stored();
  ASSERT_EQ(stored.size(), 4u);
  // With top 5, the first 5 shares its id with the third and becomes 6, the zero becomes 7, and
  // the third keeps 5.
  EXPECT_EQ(Ids(stored[0]), (std::vector<std::int16_t>{6, 7, 5}));
  // Bits 16 to 20 hold the low five bits of the new id 6, and every other bit of the flags stays
  // 0.
  EXPECT_EQ(stored[0].notes[0].flags, 0x00060000u);  // bits 16..20: 6
  EXPECT_EQ(Ids(stored[1]), (std::vector<std::int16_t>{4, 5, 3}));
  // The rest got its placeholder note.
  EXPECT_EQ(stored[2].flags, 0x01);
  ASSERT_EQ(stored[2].notes.size(), 1u);
  EXPECT_EQ(stored[2].notes[0], (fxhost::Note{0, 0x80000000u}));
  EXPECT_EQ(Ids(stored[3]), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  const auto& trace = fxhost::HostCallTrace();
  EXPECT_NE(trace.back().find("(4 entries: [6 7 5] [4 5 3] [r] [1 2 3 4 5 6 7 8 9 10 11 12])"),
            std::string::npos)
      << trace.back();
}

TEST_F(FrameBindings, UnusedSlotsAreClearedBeforeTheHostSeesThemAndHostBytesStay) {
  // Entry 0 has three notes, so slots 3 to 11 (nine of them) are unused; they are filled with 0x77
  // to show that the save clears them.
  std::memset(&EntryAt(0).notes[3], 0x77, sizeof(EXNOTE) * 9);
  std::memset(EntryAt(0).hostData0, 0x5A, sizeof EntryAt(0).hostData0);
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 1);
  const auto* slots = reinterpret_cast<const unsigned char*>(&EntryAt(0).notes[3]);
  for (std::size_t i = 0; i < sizeof(EXNOTE) * 9; ++i) ASSERT_EQ(slots[i], 0) << i;
  EXPECT_EQ(std::uint8_t{EntryAt(0).hostData0[10]}, 0x5A);
}

TEST_F(FrameBindings, RestsStayRestsWhenThePlugInMayNotAddNotes) {
  CanAddNoteRecordToRests = 0;
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 1);
  EXPECT_TRUE(Stored()[2].notes.empty());
  EXPECT_EQ(Stored()[2].flags, 0);
}

TEST_F(FrameBindings, EntryWithAnImpossibleNoteCountPassesUntouchedAndTheHostRefusesIt) {
  // Thirteen is beyond the twelve slots, so normalisation leaves the entry as it is and the host
  // rejects the whole save.
  EntryAt(1).noteCount = 13;
  const EXENTRY before = EntryAt(1);
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 0);
  EXPECT_EQ(std::memcmp(&EntryAt(1), &before, sizeof before), 0);
  // Entry 0 still holds its loaded ids 5, 0, 5, which shows that no part of the rejected frame was
  // stored.
  EXPECT_EQ(Ids(Stored()[0]), (std::vector<std::int16_t>{5, 0, 5})) << "nothing stored";
}

struct BindingCase {
  const char* name;
  void (*call)(EFRAME* frame);
  friend void PrintTo(const BindingCase& c, std::ostream* out) { *out << c.name; }
};

class EachFrameBinding : public FrameBindings, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(EachFrameBinding, HandsTheHostANormalisedFrame) {
  GetParam().call(&frame_);
  const std::string& call = fxhost::HostCallTrace().back();
  // rfind with position 0 only matches at the start, so this checks that the last traced call is
  // the one this case made.
  EXPECT_EQ(call.rfind(GetParam().name, 0), 0u) << call;
  // The frame as the host received it, before its own work.
  EXPECT_NE(call.find("(4 entries: [6 7 5] [4 5 3] [r] "), std::string::npos) << call;
}

INSTANTIATE_TEST_SUITE_P(
    Bindings, EachFrameBinding,
    ::testing::Values(BindingCase{"FX_InsertEXENTRY", [](EFRAME* f) { FX_InsertEXENTRY(f, 4, 1, V); }},
                      BindingCase{"FX_DeleteEXENTRY", [](EFRAME* f) { FX_DeleteEXENTRY(f, 3, 1, V); }},
                      BindingCase{"FX_SaveTGF", [](EFRAME* f) { FX_SaveTGF(f, 0, V); }},
                      BindingCase{"FX_ReduceEntries", [](EFRAME* f) { FX_ReduceEntries(f, 0, V); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Freeing lowers both the plug-in's counter and the host's count of loaded frames; reloading
// restores the counter, and TearDown then frees the reloaded frame.
TEST_F(FrameBindings, LoadAndFreeCountLoadedFrames) {
  const int loaded = LoadedTGFCounter;
  EXPECT_EQ(FX_FreeTGF(&frame_, V), 1);
  EXPECT_EQ(LoadedTGFCounter, loaded - 1);
  EXPECT_EQ(fxhost::LoadedFrameCount(), 0u);
  EXPECT_EQ(FX_LoadTGF(&frame_, 1, 2, 0, V), 1);
  EXPECT_EQ(LoadedTGFCounter, loaded);
}

}  // namespace
