// Staff system records in the 28- and 20-byte layouts on new and old hosts,
// and the plain record wrappers, against fxhost's layout.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_score_records.h"
#include "tests/toolbox/toolbox_host.h"
#include "toolbox/record_access.h"
#include "toolbox/staff_system_spec.h"

namespace {

using toolboxtest::Entry;
using toolboxtest::Layout;

constexpr int kLayout28 = 0x06000200;
constexpr int kLayout20 = 0x06000100;
constexpr std::int32_t kOldHost = 0x05000000;  // year 2000
constexpr unsigned char kUntouched = 0xAB;

using Bytes28 = std::array<unsigned char, 28>;

Bytes28 Untouched() {
  Bytes28 bytes;
  bytes.fill(kUntouched);
  return bytes;
}

// Two systems of one staff on one page; system 1 with every field set.
class StaffSystemSpec : public toolboxtest::ToolboxTest {
 protected:
  void SetUp() override {
    ToolboxTest::SetUp();
    fxhost::LayoutModel layout = Layout(1, 2, 2);
    EDTStaffSystemSpec& s = layout.systems[0].spec;
    s.top = -10;
    s.left = 20;
    s.right = -30;
    s.bottom = -96;
    s.flags = 0x0003;
    s.extra = 0x12345678;
    s.percent = 75;
    s.distance = -200;
    s.staffHeight = 80;
    s.reserved = 0x0BADF00D;
    layout.systems[0].staves = {Entry(1, -70000, 7)};
    UseLayout(2, layout);
  }
  const EDTStaffSystemSpec& Kept(int system) const {
    return document_.Layout().systems[static_cast<std::size_t>(system) - 1].spec;
  }
};

TEST_F(StaffSystemSpec, NewHostLoadsEachLayoutFromItsOwnRecord) {
  UseHostVersion(0x1A000000);  // 2021: a raw version unlike the interface version
  Trace();
  EDTStaffSystemSpec spec{};
  ASSERT_EQ(FTX_LoadStaffSystemSpec(1, &spec, 28, kLayout28), 1);
  EXPECT_EQ(std::memcmp(&spec, &Kept(1), 28), 0);
  EDTOldStaffSystemSpec old{};
  ASSERT_EQ(FTX_LoadStaffSystemSpec(1, &old, 20, kLayout20), 1);
  EXPECT_EQ(old.distance, -200);
  EXPECT_EQ(old.flags, 0x0003);
  EXPECT_EQ(old.percent, 75);
  EXPECT_EQ(old.nextFirstMeasure, 2);
  // The 28-byte record under its own tag with the host's raw version; the
  // 20-byte one as the host hands it to callers of interface 0x05000005.
  EXPECT_EQ(Calls("FX_LoadEData"),
            (std::vector<std::string>{"FX_LoadEData(0x4F025353, {1, 0}, buffer, 28, 0x1A000000) -> 1",
                                      "FX_LoadEData('SOSS', {1, 0}, buffer, 20, 0x5000005) -> 1"}));
}

TEST_F(StaffSystemSpec, ASizeThatDoesNotMatchTheLayoutCopiesNothing) {
  Bytes28 bytes = Untouched();
  EXPECT_EQ(FTX_LoadStaffSystemSpec(1, bytes.data(), 20, kLayout28), 0);
  EXPECT_EQ(FTX_LoadStaffSystemSpec(1, bytes.data(), 28, kLayout20), 0);
  EXPECT_EQ(bytes, Untouched());
  EXPECT_EQ(FTX_SaveStaffSystemSpec(1, bytes.data(), 20, kLayout28), 0);
  EXPECT_EQ(FTX_SaveStaffSystemSpec(1, nullptr, 28, kLayout28), 0);
  UseHostVersion(kOldHost);
  EXPECT_EQ(FTX_LoadStaffSystemSpec(1, bytes.data(), 20, kLayout28), 0);
  EXPECT_EQ(FTX_LoadStaffSystemSpec(1, bytes.data(), 28, kLayout20), 0);
  EXPECT_EQ(bytes, Untouched());
}

TEST_F(StaffSystemSpec, ANullBufferAsksWhetherTheSystemExists) {
  for (std::int32_t version : {PDK_INTERFACE_VERSION, kOldHost}) {
    UseHostVersion(version);
    for (int layout : {kLayout28, kLayout20}) {
      const int size = layout == kLayout28 ? 28 : 20;
      EXPECT_EQ(FTX_LoadStaffSystemSpec(2, nullptr, size, layout), 1) << std::hex << version << " " << layout;
      EXPECT_EQ(FTX_LoadStaffSystemSpec(3, nullptr, size, layout), 0) << std::hex << version << " " << layout;
    }
  }
}

TEST_F(StaffSystemSpec, OldHostAssemblesTheNewLayoutFromItsRecordAndListEntry) {
  UseHostVersion(kOldHost);
  Trace();
  Bytes28 bytes = Untouched();
  ASSERT_EQ(FTX_LoadStaffSystemSpec(1, bytes.data(), 28, kLayout28), 1);
  EDTStaffSystemSpec spec;
  std::memcpy(&spec, bytes.data(), sizeof spec);
  // The list entry's offset -70000 is 0xFFFEEE90: its low 16 bits 0xEE90 are -4464.
  EXPECT_EQ(spec.top, -4464);
  EXPECT_EQ(spec.staffHeight, 96);  // not the host's 80: the old host has none
  EXPECT_EQ(spec.left, 20);
  EXPECT_EQ(spec.flags, 0x0003);
  EXPECT_EQ(std::int32_t{spec.extra}, 0x12345678);  // copied: a packed field
  EXPECT_EQ(spec.distance, -200);
  EXPECT_EQ(spec.nextFirstMeasure, 2);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 24, bytes.end()),
            std::vector<unsigned char>(4, kUntouched));
  EXPECT_EQ(Calls("FX_LoadEData"),
            (std::vector<std::string>{"FX_LoadEData('SOSS', {1, 0}, buffer, 20, 0x1B200000) -> 1",
                                      "FX_LoadEData('SOIu', {1, 0}, buffer, 24, 0x1B200000) -> 1"}));

  // Saved back and loaded again: the same bytes 0 to 21.
  ASSERT_NE(FTX_SaveStaffSystemSpec(1, bytes.data(), 28, kLayout28), 0);
  Bytes28 again = Untouched();
  ASSERT_EQ(FTX_LoadStaffSystemSpec(1, again.data(), 28, kLayout28), 1);
  EXPECT_EQ(std::memcmp(again.data(), bytes.data(), 22), 0);
  // The top went to the list entry, sign-extended: -4464, no longer -70000.
  EXPECT_EQ(std::int32_t{document_.Layout().systems[0].staves[0].offset}, -4464);
}

TEST_F(StaffSystemSpec, OldHostSavesTheTwentyByteRecordAndTheTopInTheListEntry) {
  UseHostVersion(kOldHost);
  EDTStaffSystemSpec spec = Kept(1);
  spec.top = -50;
  spec.left = 44;
  spec.percent = 90;
  Trace();
  EXPECT_NE(FTX_SaveStaffSystemSpec(1, &spec, 28, kLayout28), 0);
  EXPECT_EQ(Calls("FX_SaveEData"),
            (std::vector<std::string>{"FX_SaveEData('SOIu', {1, 0}, buffer, 24, 0x1B200000) -> 1",
                                      "FX_SaveEData('SOSS', {1, 0}, buffer, 20, 0x1B200000) -> 1"}));
  EXPECT_EQ(std::int32_t{document_.Layout().systems[0].staves[0].offset}, -50);
  EXPECT_EQ(Kept(1).left, 44);
  EXPECT_EQ(Kept(1).percent, 90);
  EXPECT_EQ(Kept(1).staffHeight, 80);  // the old host's record has no staff height to change

  // A save the host refuses after the list entry was saved: the entry keeps its offset.
  spec.top = -60;
  spec.firstMeasure = 2;  // the host keeps its measures
  EXPECT_EQ(FTX_SaveStaffSystemSpec(1, &spec, 28, kLayout28), 0);
  EXPECT_EQ(std::int32_t{document_.Layout().systems[0].staves[0].offset}, -60);
  EXPECT_EQ(Kept(1).firstMeasure, 1);
}

TEST_F(StaffSystemSpec, NewHostSavesEachLayoutToItsOwnRecord) {
  UseHostVersion(0x0C000000);  // 2007
  EDTStaffSystemSpec spec = Kept(2);
  spec.top = -33;
  spec.reserved = 5;
  Trace();
  EXPECT_NE(FTX_SaveStaffSystemSpec(2, &spec, 28, kLayout28), 0);
  EXPECT_EQ(std::memcmp(&Kept(2), &spec, 28), 0);
  EDTOldStaffSystemSpec old{};
  ASSERT_EQ(FTX_LoadStaffSystemSpec(2, &old, 20, kLayout20), 1);
  old.percent = 60;
  EXPECT_NE(FTX_SaveStaffSystemSpec(2, &old, 20, kLayout20), 0);
  EXPECT_EQ(Kept(2).percent, 60);
  EXPECT_EQ(Kept(2).top, -33);  // not in the 20-byte form: kept
  EXPECT_EQ(Calls("FX_SaveEData"),
            (std::vector<std::string>{"FX_SaveEData(0x4F025353, {2, 0}, buffer, 28, 0xC000000) -> 1",
                                      "FX_SaveEData('SOSS', {2, 0}, buffer, 20, 0x5000005) -> 1"}));
  EXPECT_EQ(FTX_SaveStaffSystemSpec(3, &spec, 28, kLayout28), 0);  // no system 3
}

TEST_F(StaffSystemSpec, ThePlainWrappersLoadAndSaveAnyRecord) {
  EDTPageSpec page{};
  EXPECT_EQ(FTX_LoadOther(ot_PAGESPEC, 1, 0, &page, sizeof page), 1);
  EXPECT_EQ(page.firstSystem, 1);
  page.percent = 80;
  EXPECT_EQ(FTX_SaveOther(ot_PAGESPEC, 1, 0, &page, sizeof page), 1);
  EXPECT_EQ(document_.Layout().pages[0].spec.percent, 80);
  EXPECT_EQ(FTX_LoadOther(ot_PAGESPEC, 2, 0, &page, sizeof page), 0);
  EXPECT_EQ(FTX_LoadOther(ot_PAGESPEC, 1, 0, &page, 21), 0);  // a buffer too small for the record
  EXPECT_EQ(FTX_SaveOther(ot_PAGESPEC, 1, 0, &page, 20), 0);
}

}  // namespace
