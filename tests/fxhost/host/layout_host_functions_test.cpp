// The host functions that serve the score's layout, called as a plug-in
// calls them (nothing of the plug-in is linked).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_functions.h"
#include "frame/host/fx_score_records.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_state.h"
#include "fxhost/host/window_info.h"
#include "platform/appkit_window.h"
#include "platform/cf_string.h"

namespace {

// Every helper passes this version unless a test names another, so by default the caller speaks
// the same version that SetUp gives the host.
constexpr int V = PDK_INTERFACE_VERSION;
// Fill byte written over buffers before a call, so any byte the host writes shows up as a change.
constexpr unsigned char kUntouched = 0xAB;

// The default layout of nine measures: systems 1-4, 5-8 and 9 on pages of two.
class LayoutHost : public ::testing::Test {
 protected:
  // Each host function reads the current document and host version from process-wide state, so
  // every test installs its own document and resets the version before the first call.
  void SetUp() override {
    fxhost::SetCurrentDocument(&document_);
    fxhost::SetHostVersion(V);
  }
  // Clears all three pieces of process-wide state, including a version a test lowered and a front
  // window it set, so nothing carries over into the next test.
  void TearDown() override {
    fxhost::SetCurrentDocument(nullptr);
    fxhost::SetHostVersion(V);
    fxhost::SetFrontDocumentWindow(nullptr);
  }
  template <typename Record>
  short Load(std::uint32_t tag, int owner, int index, Record* record, int version = V) {
    // The owner is narrowed to 16 bits unsigned and the index to 16 bits signed, which is why an
    // owner such as 0xFFFE can be passed.
    EDataKey key{static_cast<std::uint16_t>(owner), static_cast<std::int16_t>(index)};
    int size = sizeof *record;
    return FX_LoadEData(tag, &key, record, &size, version);
  }
  template <typename Record>
  short Save(std::uint32_t tag, int owner, int index, const Record& record, int version = V) {
    EDataKey key{static_cast<std::uint16_t>(owner), static_cast<std::int16_t>(index)};
    return FX_SaveEData(tag, &key, &record, sizeof record, version);
  }
  // A null buffer with a size pointer only asks whether the record exists; the host writes the
  // record's size back, which last_size_ keeps for the test to check.
  short Exists(std::uint32_t tag, int owner, int index, int version = V) {
    EDataKey key{static_cast<std::uint16_t>(owner), static_cast<std::int16_t>(index)};
    // -1 is never a record size, so a size the host fails to write stays visible.
    int size = -1;
    const short found = FX_LoadEData(tag, &key, nullptr, &size, version);
    last_size_ = size;
    return found;
  }

  // Nine measures, each 4096 long; the default layout of the class comment is what the host serves
  // for them.
  fxhost::Document document_{std::vector<std::int32_t>(9, 4096)};
  int last_size_ = 0;
};

TEST_F(LayoutHost, RecordsOfTheDefaultLayout) {
  EDTPageSpec page{};
  ASSERT_EQ(Load(ot_PAGESPEC, 2, 0, &page), 1);
  // Page 1 holds systems 1 and 2, so page 2 begins with system 3.
  EXPECT_EQ(page.firstSystem, 3);
  EXPECT_EQ(std::int32_t{page.width}, 2448);  // copied: a packed field
  // Three systems at two per page make two pages, so there is no page 3.
  EXPECT_EQ(Load(ot_PAGESPEC, 3, 0, &page), 0);
  EXPECT_EQ(Load(ot_PAGESPEC, 1, 1, &page), 0);  // numbered records have index 0 only
  EDTStaffSystemSpec system{};
  ASSERT_EQ(Load(ot_STAFFSYSTEMSPEC, 3, 0, &system), 1);
  // System 3 holds only measure 9, the last, so the next system would start at 10.
  EXPECT_EQ(system.firstMeasure, 9);
  EXPECT_EQ(system.nextFirstMeasure, 10);
  EDTInstrumentUsed entry{};
  ASSERT_EQ(Load(ot_INSTRUMENTUSED, 2, 0, &entry), 1);  // system 2's list
  // The default list of a system has one entry, for staff 1, so index 1 finds nothing.
  EXPECT_EQ(entry.staff, 1);
  EXPECT_EQ(Load(ot_INSTRUMENTUSED, 2, 1, &entry), 0);
  EXPECT_EQ(Load(ot_INSTRUMENTUSED, 4, 0, &entry), 0);  // no system 4
  EDTStaffSpec staff{};
  // The score has one staff; staff 2 is refused.
  EXPECT_EQ(Load(ot_STAFFSPEC, 1, 0, &staff), 1);
  EXPECT_EQ(Load(ot_STAFFSPEC, 2, 0, &staff), 0);
  EDTMeasureSpec measure{};
  // Measures are numbered 1 to 9, so measure 10 does not exist.
  EXPECT_EQ(Load(ot_MEASURESPEC, 9, 0, &measure), 1);
  EXPECT_EQ(Load(ot_MEASURESPEC, 10, 0, &measure), 0);
  EDTUnitPrefs prefs{};
  EXPECT_EQ(Load(ot_UNITPREFS, 0, 0, &prefs), 1);
  EDTOptionWords option{};
  EXPECT_EQ(Load(ot_PARTEXTRACTION, 0xFFFE, 0, &option), 1);
  // The collision option answers under owner 10 and not under owner 0.
  EXPECT_EQ(Load(ot_COLLISIONS, 10, 0, &option), 1);
  EXPECT_EQ(Load(ot_COLLISIONS, 0, 0, &option), 0);
  // Existence: the size becomes the record's.
  EXPECT_EQ(Exists(ot_MEASURESPEC, 1, 0), 1);
  // 136 is the size the host reports for the measure record.
  EXPECT_EQ(last_size_, 136);
  // Loads alone never give the document a layout of its own; only an accepted save does, as the
  // next test shows.
  EXPECT_FALSE(document_.HasOwnLayout());
}

TEST_F(LayoutHost, ABufferTooSmallForTheRecordGetsNothing) {
  unsigned char bytes[22];
  std::memset(bytes, kUntouched, sizeof bytes);
  EDataKey key{1, 0};
  // A size of 21 is below the page record's size, so the host refuses before copying: the size
  // stays 21 and the first byte keeps its fill.
  int size = 21;
  EXPECT_EQ(FX_LoadEData(ot_PAGESPEC, &key, bytes, &size, V), 0);
  EXPECT_EQ(size, 21);
  EXPECT_EQ(bytes[0], kUntouched);
  // A null size pointer or a null key also fails, even when a buffer is given.
  EXPECT_EQ(FX_LoadEData(ot_PAGESPEC, &key, bytes, nullptr, V), 0);
  EXPECT_EQ(FX_LoadEData(ot_PAGESPEC, nullptr, bytes, &size, V), 0);
}

TEST_F(LayoutHost, StaffSystemFormsFollowTheHostsAndTheCallersVersions) {
  // A value carried only by the 28-byte form; it has to survive the 20-byte save at the end of the
  // test.
  document_.MutableLayout().systems[0].spec.top = -12;
  // A new host: 28 bytes for callers of 0x06000200 on, else 20.
  EXPECT_EQ(Exists(ot_STAFFSYSTEMSPEC, 1, 0, V), 1);
  EXPECT_EQ(last_size_, 28);
  // The caller's version picks the form: 0x06000200 gets 28 bytes, one below it gets 20.
  EXPECT_EQ(Exists(ot_STAFFSYSTEMSPEC, 1, 0, 0x06000200), 1);
  EXPECT_EQ(last_size_, 28);
  EXPECT_EQ(Exists(ot_STAFFSYSTEMSPEC, 1, 0, 0x060001FF), 1);
  EXPECT_EQ(last_size_, 20);
  // The explicit 28-byte tag answers with 28 bytes even to an older caller.
  EXPECT_EQ(Exists(ot_STAFFSYSTEMSPEC28, 1, 0, 0x05000005), 1);
  EXPECT_EQ(last_size_, 28);
  EDTOldStaffSystemSpec old{};
  // In the 20-byte form system 1 spans measures 1 to 4, so the next system starts at 5.
  ASSERT_EQ(Load(ot_STAFFSYSTEMSPEC, 1, 0, &old, 0x05000005), 1);
  EXPECT_EQ(old.firstMeasure, 1);
  EXPECT_EQ(old.nextFirstMeasure, 5);
  EXPECT_EQ(old.distance, -192);
  EDTStaffSystemSpec spec{};
  EXPECT_EQ(Load(ot_STAFFSYSTEMSPEC, 1, 0, &spec, 0x05000005), 1);  // 20 bytes copied into 28
  // An old host has only the 20-byte form, whatever the caller speaks.
  fxhost::SetHostVersion(0x05000000);
  EXPECT_EQ(Exists(ot_STAFFSYSTEMSPEC, 1, 0, V), 1);
  EXPECT_EQ(last_size_, 20);
  // The old host has no 28-byte tag at all.
  EXPECT_EQ(Exists(ot_STAFFSYSTEMSPEC28, 1, 0, V), 0);
  EXPECT_EQ(Save(ot_STAFFSYSTEMSPEC, 1, 0, spec), 0);  // 28 bytes: not its form
  old.percent = 70;
  // The 20-byte form is this host's form, so the save succeeds and writes only the fields that
  // form holds.
  EXPECT_EQ(Save(ot_STAFFSYSTEMSPEC, 1, 0, old), 1);
  EXPECT_EQ(document_.Layout().systems[0].spec.percent, 70);
  EXPECT_EQ(document_.Layout().systems[0].spec.top, -12);  // kept: not in the 20-byte form
}

TEST_F(LayoutHost, SavesKeepTheHostsLayout) {
  EDTPageSpec page{};
  ASSERT_EQ(Load(ot_PAGESPEC, 1, 0, &page), 1);
  page.percent = 50;
  page.flags = kPageFlagPercent;
  // The first accepted save gives the document its own layout, which the later assertions read
  // through Layout().
  EXPECT_EQ(Save(ot_PAGESPEC, 1, 0, page), 1);
  EXPECT_TRUE(document_.HasOwnLayout());
  EXPECT_EQ(document_.Layout().pages[0].spec.percent, 50);
  page.firstSystem = 2;  // which systems stand on a page is the host's
  // A changed firstSystem refuses the whole save, percent included.
  EXPECT_EQ(Save(ot_PAGESPEC, 1, 0, page), 0);

  EDTStaffSystemSpec system{};
  ASSERT_EQ(Load(ot_STAFFSYSTEMSPEC28, 2, 0, &system), 1);
  system.nextFirstMeasure = 8;  // and which measures a system holds
  // System 2 holds measures 5 to 8; only nextFirstMeasure 9 matches, so 8 is refused while 9 lets
  // the change to left through.
  EXPECT_EQ(Save(ot_STAFFSYSTEMSPEC28, 2, 0, system), 0);
  system.nextFirstMeasure = 9;
  system.left = 33;
  EXPECT_EQ(Save(ot_STAFFSYSTEMSPEC28, 2, 0, system), 1);
  EXPECT_EQ(document_.Layout().systems[1].spec.left, 33);

  EDTInstrumentUsed entry{};
  ASSERT_EQ(Load(ot_INSTRUMENTUSED, 0, 0, &entry), 1);
  entry.staff = 2;  // no such staff
  EXPECT_EQ(Save(ot_INSTRUMENTUSED, 0, 0, entry), 0);
  entry.staff = 1;
  // A value beyond 16 bits: loading it back shows the host keeps the offset at full width.
  entry.offset = -70000;
  entry.reserved12[0] = 9;  // not kept by the host
  EXPECT_EQ(Save(ot_INSTRUMENTUSED, 0, 0, entry), 1);
  ASSERT_EQ(Load(ot_INSTRUMENTUSED, 0, 0, &entry), 1);
  EXPECT_EQ(std::int32_t{entry.offset}, -70000);
  // Reserved bytes come back as zero whatever was saved.
  EXPECT_EQ(entry.reserved12[0], 0);

  EDTStaffSpec staff{};
  staff.flags = 0x4000;
  // No load is needed first: the flags saved for staff 1 are stored as given.
  EXPECT_EQ(Save(ot_STAFFSPEC, 1, 0, staff), 1);
  EXPECT_EQ(document_.Layout().staffFlags[0], 0x4000);
  EDTMeasureSpec measure{};
  measure.flags = kMeasureFlagLayout;
  EXPECT_EQ(Save(ot_MEASURESPEC, 4, 0, measure), 1);
  // measureFlags is read with at(4), so measure 4's flags are stored at index 4.
  EXPECT_EQ(document_.Layout().measureFlags.at(4), kMeasureFlagLayout);
  // Measure 10 lies past the nine measures and is refused.
  EXPECT_EQ(Save(ot_MEASURESPEC, 10, 0, measure), 0);
  EDTOptionWords option{};
  option.words[kPartExtractionWord] = kExtractedPartSelected;
  EXPECT_EQ(Save(ot_PARTEXTRACTION, 0xFFFE, 0, option), 1);
  EXPECT_TRUE(document_.Layout().extractedPart);
  option.words[kCollisionsWord] = kAvoidCollisionsBit;
  EXPECT_EQ(Save(ot_COLLISIONS, 10, 0, option), 1);
  EXPECT_TRUE(document_.Layout().avoidCollisions);
  EDTUnitPrefs prefs{};
  prefs.unitCode = 4;
  EXPECT_EQ(Save(ot_UNITPREFS, 0, 0, prefs), 1);
  EXPECT_EQ(document_.Layout().unitCode, 4);

  // The wrong size, and creating or deleting layout records, are refused.
  EDataKey key{1, 0};
  // 20 is not the page record's size, so even a well-formed page is refused.
  EXPECT_EQ(FX_SaveEData(ot_PAGESPEC, &key, &page, 20, V), 0);
  EXPECT_EQ(FX_CreateEData(ot_PAGESPEC, &key, &page, sizeof page, V), 0);
  EXPECT_EQ(FX_DeleteEData(ot_PAGESPEC, &key, V), 0);
  // After the refused create and delete, both pages still stand.
  EXPECT_EQ(document_.Layout().PageCount(), 2);
}

TEST_F(LayoutHost, UpdateLayoutLaysOutTheRangeOfPages) {
  // Nothing to do on a laid-out layout: it stays the default.
  FX_UpdateLayout(1, 2, V);
  // Every page already has its first system, so the update changes nothing and no layout of the
  // document's own is made.
  EXPECT_FALSE(document_.HasOwnLayout());
  fxhost::LayoutModel& layout = document_.MutableLayout();
  // Zeroing firstSystem on every page lets the next calls show which pages the update rewrites.
  for (auto& page : layout.pages) page.spec.firstSystem = 0;
  FX_UpdateLayout(2, 0, V);  // page 2 alone
  EXPECT_EQ(layout.pages[0].spec.firstSystem, 0);
  EXPECT_EQ(layout.pages[1].spec.firstSystem, 3);
  // Pages 3 to 5 lie beyond the layout, but page 1 within the range is still laid out and gets
  // system 1 again.
  FX_UpdateLayout(1, 5, V);  // pages beyond the layout are passed over
  EXPECT_EQ(layout.pages[0].spec.firstSystem, 1);
}

TEST_F(LayoutHost, SlotToInstNamesTheStaffInTheSlot) {
  fxhost::LayoutModel& layout = document_.MutableLayout();
  layout.staffFlags = {0, 0, 0};
  // System 0's list holds staff 3 in slot 0 and staff 1 in slot 1.
  layout.instruments = {fxhost::LayoutModel::DefaultEntry(3, 0), fxhost::LayoutModel::DefaultEntry(1, 1)};
  EXPECT_EQ(FX_SlotToInst(0, 0, V), 3);
  EXPECT_EQ(FX_SlotToInst(1, 0, V), 1);
  // Slot 2 lies past the two entries and slot -1 before them; both answer 0, as does system 7,
  // which the layout lacks.
  EXPECT_EQ(FX_SlotToInst(2, 0, V), 0);
  EXPECT_EQ(FX_SlotToInst(-1, 0, V), 0);
  EXPECT_EQ(FX_SlotToInst(0, 1, V), 1);  // system 1's list
  EXPECT_EQ(FX_SlotToInst(0, 7, V), 0);
}

TEST_F(LayoutHost, WindowInfoOfTheFrontDocumentWindow) {
  FX_WINDOWINFO info{};
  std::memset(&info, kUntouched, sizeof info);
  EXPECT_EQ(FX_GetCurrentWindowInfo(&info, V), 0);  // no document window
  // A failed call leaves the info untouched: the field still holds the fill bytes.
  EXPECT_EQ(info.pageView, static_cast<std::int16_t>(0xABAB));
  appkit::Window window(appkit::MakeRect(0, 0, 800, 600), u"Études");
  fxhost::SetFrontDocumentWindow(&window);
  // Page 2 of the layout is current, which the info reports as page 2 together with a page view of
  // 1.
  document_.MutableLayout().currentPage = 2;
  ASSERT_EQ(FX_GetCurrentWindowInfo(&info, V), 1);
  EXPECT_EQ(static_cast<OpaqueCocoaWindow*>(info.window), window.Handle());
  EXPECT_EQ(info.pageView, 1);
  EXPECT_EQ(info.page, 2);
  // The window's title, the caller's to release.
  const auto title = static_cast<CFStringRef>(info.object);
  ASSERT_NE(title, nullptr);
  // A retain count of 1 means the call hands over its only reference, so the test's CFRelease
  // frees the string.
  EXPECT_EQ(CFGetRetainCount(title), 1);
  char text[16] = {};
  ASSERT_TRUE(CFStringGetCString(title, text, sizeof text, kCFStringEncodingUTF8));
  EXPECT_STREQ(text, "Études");
  CFRelease(title);
  // A null info fails even while a document window is in front.
  EXPECT_EQ(FX_GetCurrentWindowInfo(nullptr, V), 0);
}

}  // namespace
