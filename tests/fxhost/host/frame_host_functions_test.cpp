// The frame functions the simulated host serves from its entries, called
// directly as a plug-in's bindings would: loading, editing, saving and
// freeing a frame, and what the host refuses. The frame's and entries'
// fields are packed: they are copied before a comparison binds a reference.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/frame_host_functions.h"
#include "fxhost/host/host_state.h"

namespace {

constexpr int V = PDK_INTERFACE_VERSION;

std::vector<std::int16_t> FirstIds(const EFRAME& frame) {
  std::vector<std::int16_t> ids;
  for (int i = 0; i < frame.entryCount; ++i) {
    const EXENTRY& entry = frame.entries[i];
    ids.push_back(entry.noteCount > 0 ? std::int16_t{entry.notes[0].noteId} : std::int16_t{-1});
  }
  return ids;
}

class FrameHost : public ::testing::Test {
 protected:
  void SetUp() override {
    document_.Entries().SetFrame({1, 2}, {fxhost::Entry{0, {{10, 0}}}, fxhost::Entry{0, {{20, 0}, {21, 0}}},
                                          fxhost::Entry{0x01, {{0, 0x80000000u}}}});
    fxhost::SetCurrentDocument(&document_);
  }
  void TearDown() override {
    FX_FreeTGF(&frame_, V);
    fxhost::SetCurrentDocument(nullptr);
  }
  fxhost::Document document_{std::vector<std::int32_t>{4096, 4096}};
  EFRAME frame_{};
};

TEST_F(FrameHost, LoadEditSaveAndFree) {
  ASSERT_EQ(FX_LoadTGF(&frame_, 1, 2, 0, V), 1);
  EXPECT_EQ(FirstIds(frame_), (std::vector<std::int16_t>{10, 20, 0}));
  EXPECT_EQ(std::int16_t{frame_.entries[1].noteCount}, 2);
  EXPECT_EQ(std::uint8_t{frame_.entries[2].entryFlags}, 0x01);
  EXPECT_EQ(std::uint32_t{frame_.entries[2].notes[0].noteFlags}, 0x80000000u);

  EXPECT_EQ(FX_InsertEXENTRY(&frame_, 3, 2, V), 1);  // at the end: two blank rests
  EXPECT_EQ(FirstIds(frame_), (std::vector<std::int16_t>{10, 20, 0, -1, -1}));
  EXPECT_EQ(FX_DeleteEXENTRY(&frame_, 0, 2, V), 1);
  EXPECT_EQ(FirstIds(frame_), (std::vector<std::int16_t>{0, -1, -1}));
  frame_.entries[0].notes[0].noteId = 4;
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 1);
  const auto& stored = document_.Entries().Frame({1, 2});
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], (fxhost::Entry{0x01, {{4, 0x80000000u}}}));
  EXPECT_EQ(stored[1], fxhost::Entry{});

  EXPECT_EQ(fxhost::LoadedFrameCount(), 1u);
  EXPECT_EQ(FX_FreeTGF(&frame_, V), 1);
  EXPECT_EQ(static_cast<const EXENTRY*>(frame_.entries), nullptr);
  EXPECT_EQ(std::int16_t{frame_.entryCount}, 0);
  EXPECT_EQ(fxhost::LoadedFrameCount(), 0u);
  EXPECT_EQ(FX_FreeTGF(&frame_, V), 0);
}

TEST_F(FrameHost, ReduceDropsEntriesBeyondTheCount) {
  ASSERT_EQ(FX_LoadTGF(&frame_, 1, 2, 0, V), 1);
  frame_.entryCount = 1;  // the caller gave up the last two
  FX_ReduceEntries(&frame_, 0, V);
  EXPECT_EQ(std::int16_t{frame_.entryCount}, 1);
  EXPECT_EQ(FX_InsertEXENTRY(&frame_, 1, 1, V), 1);
  EXPECT_EQ(FirstIds(frame_), (std::vector<std::int16_t>{10, -1}));  // the dropped entries do not come back
}

TEST_F(FrameHost, RefusesWhatItCannotServe) {
  EXPECT_EQ(FX_LoadTGF(nullptr, 1, 2, 0, V), 0);
  EXPECT_EQ(FX_LoadTGF(&frame_, 0, 2, 0, V), 0);  // no slot 0
  EXPECT_EQ(FX_LoadTGF(&frame_, 1, 3, 0, V), 0);  // no measure 3
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 0);        // never loaded
  EXPECT_EQ(FX_InsertEXENTRY(&frame_, 0, 1, V), 0);

  ASSERT_EQ(FX_LoadTGF(&frame_, 1, 1, 0, V), 1);  // a measure without entries
  EXPECT_EQ(std::int16_t{frame_.entryCount}, 0);
  EXPECT_EQ(static_cast<const EXENTRY*>(frame_.entries), nullptr);
  EXPECT_EQ(FX_DeleteEXENTRY(&frame_, 0, 1, V), 0);
  EXPECT_EQ(FX_InsertEXENTRY(&frame_, 1, 1, V), 0);  // past the end
  EXPECT_EQ(FX_InsertEXENTRY(&frame_, 0, 0, V), 0);
  EXPECT_EQ(FX_InsertEXENTRY(&frame_, 0, 32768, V), 0);
  EXPECT_EQ(FX_InsertEXENTRY(&frame_, 0, 1, V), 1);
  EXPECT_EQ(FX_DeleteEXENTRY(&frame_, 0, 2, V), 0);  // only one there

  // A record that no longer matches the host's array is left alone, but freed.
  EXPECT_EQ(std::int16_t{frame_.entryCount}, 1);
  frame_.entryCount = 2;
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 0);
  EXPECT_EQ(FX_FreeTGF(&frame_, V), 1);
  EXPECT_TRUE(document_.Entries().Frame({1, 1}).empty());
}

TEST_F(FrameHost, DamagedEntryIsNotStored) {
  ASSERT_EQ(FX_LoadTGF(&frame_, 1, 2, 0, V), 1);
  frame_.entries[0].notes[0].noteId = 11;
  frame_.entries[1].noteCount = -1;
  EXPECT_EQ(FX_SaveTGF(&frame_, 0, V), 0);
  EXPECT_EQ(document_.Entries().Frame({1, 2})[0].notes[0].id, 10);
}

TEST_F(FrameHost, TraceShowsTheEntriesAsTheHostSeesThem) {
  fxhost::ClearHostCallTrace();
  fxhost::SetHostCallTrace(true);
  FX_LoadTGF(&frame_, 1, 2, 0, V);
  FX_SaveTGF(&frame_, 0, V);
  FX_FreeTGF(&frame_, V);
  fxhost::SetHostCallTrace(false);
  EXPECT_EQ(
      fxhost::HostCallTrace(),
      (std::vector<std::string>{
          "FX_LoadTGF(frame, 1, 2, 0, 0x1B200000) -> 1 (3 entries: [10] [20 21] [r])",
          "FX_SaveTGF(frame (3 entries: [10] [20 21] [r]), 0, 0x1B200000) -> 1 stored as slot 1 measure 2",
          "FX_FreeTGF(frame, 0x1B200000) -> 1"}));
}

}  // namespace
