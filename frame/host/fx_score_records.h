// The host's records of a score's layout and options, as the score toolbox
// reads and writes them and a host program serves them: pages, staff systems
// (in the new host's 28-byte form and the old host's 20-byte form), staves,
// instrument lists, measures, the unit preferences, two document options and
// the current window's information.
//
// Every record is laid out exactly as the host lays it out in memory; the
// static_asserts at the end pin sizes and offsets. Vertical distances in the
// host's records grow upward: a distance downward (a margin below, a staff
// further down) is negative.
#ifndef FRAME_HOST_FX_SCORE_RECORDS_H
#define FRAME_HOST_FX_SCORE_RECORDS_H

#include <cstddef>
#include <cstdint>

#include "frame/host/fx_types.h"

// ---- tags -------------------------------------------------------------------

// Measures {measure, 0}, staff systems {system, 0}, pages {page, 0} and staves
// {staff, 0}, numbered from 1.
constexpr std::uint32_t ot_MEASURESPEC = FX_FOURCC('S', 'O', 'M', 'S');
constexpr std::uint32_t ot_STAFFSYSTEMSPEC = FX_FOURCC('S', 'O', 'S', 'S');
constexpr std::uint32_t ot_PAGESPEC = FX_FOURCC('S', 'O', 'P', 'S');
constexpr std::uint32_t ot_STAFFSPEC = FX_FOURCC('S', 'O', 'I', 'S');
// Instrument-list entries {list, slot}: list 0 is the score's, list n the
// staff system n's.
constexpr std::uint32_t ot_INSTRUMENTUSED = FX_FOURCC('S', 'O', 'I', 'u');
// The new host's staff system record in the 28-byte form.
constexpr std::uint32_t ot_STAFFSYSTEMSPEC28 = 0x4F025353;
// The unit preferences {0, 0}.
constexpr std::uint32_t ot_UNITPREFS = FX_FOURCC('p', 'f', 'g', 'p');
// The part extraction option {0xFFFE, 0} and the collision option {10, 0}.
constexpr std::uint32_t ot_PARTEXTRACTION = FX_FOURCC('o', 't', '2', '3');
constexpr std::uint32_t ot_COLLISIONS = FX_FOURCC('o', 't', 'F', 'I');

static_assert(ot_MEASURESPEC == 0x534F4D53u && ot_STAFFSYSTEMSPEC == 0x534F5353u);
static_assert(ot_PAGESPEC == 0x534F5053u && ot_STAFFSPEC == 0x534F4953u && ot_INSTRUMENTUSED == 0x534F4975u);
static_assert(ot_UNITPREFS == 0x70666770u && ot_PARTEXTRACTION == 0x6F743233u &&
              ot_COLLISIONS == 0x6F744649u);

constexpr std::uint16_t kPartExtractionOwner = 0xFFFE;
constexpr std::uint16_t kCollisionsOwner = 10;

// ---- versions ---------------------------------------------------------------

// Hosts from this version on keep staff systems in the 28-byte form; older
// ones only in the 20-byte form, with the top staff's offset in the system's
// instrument list. A caller that speaks an older interface than
// kStaffSystemSpec28Version gets (and saves) the 20-byte form on a new host.
constexpr std::int32_t kNewStaffSystemHostVersion = 0x06000000;
constexpr std::int32_t kStaffSystemSpec28Version = 0x06000200;
// The interface version under which a new host hands out the 20-byte form.
constexpr std::int32_t kStaffSystemSpec20Version = 0x05000005;

// ---- flags ------------------------------------------------------------------

// EDTPageSpec::flags: the page's percentage applies to its systems.
constexpr std::uint16_t kPageFlagPercent = 0x0002;
// EDTStaffSystemSpec::flags: bit 0 keeps the system's width on the page
// unscaled by its percentage; bit 1 applies the percentage to its height.
constexpr std::uint16_t kSystemFlagKeepWidth = 0x0001;
constexpr std::uint16_t kSystemFlagPercent = 0x0002;
// EDTStaffSpec::flags: a staff is hidden from this value on (taken unsigned).
constexpr std::uint16_t kStaffHiddenFrom = 0x4000;
// EDTMeasureSpec::flags: the bit the page layout summary reports.
constexpr std::uint32_t kMeasureFlagLayout = 0x00000800;
// The part extraction option's word when an extracted part is shown.
constexpr std::uint16_t kExtractedPartSelected = 0xFFF8;
// The collision option's bit: avoid collisions.
constexpr std::uint16_t kAvoidCollisionsBit = 0x8000;
// EDTStaffSystemSpec::staffHeight of a system at its normal size.
constexpr std::int16_t kNormalStaffHeight = 96;

// ---- records ----------------------------------------------------------------

#pragma pack(push, 2)

// A page (22 bytes).
struct EDTPageSpec {
  std::int32_t height;
  std::int32_t width;
  std::int16_t firstSystem;  // 0: not laid out yet; -1: the page holds no system
  std::uint16_t flags;       // kPageFlagPercent
  std::int16_t marginTop;    // negative: downward from the top edge
  std::int16_t marginLeft;
  std::int16_t marginBottom;
  std::int16_t marginRight;  // negative: leftward from the right edge
  std::int16_t percent;
};

// A staff system in the new host's 28-byte form.
struct EDTStaffSystemSpec {
  std::int16_t top;  // space above the top staff (negative)
  std::int16_t left;
  std::int16_t right;
  std::int16_t bottom;  // space below the lowest staff (negative)
  std::int16_t firstMeasure;
  std::uint16_t flags;            // kSystemFlagKeepWidth, kSystemFlagPercent
  std::int16_t nextFirstMeasure;  // one past the system's last measure
  std::int32_t extra;
  std::int16_t percent;
  std::int16_t distance;     // from the system above (negative)
  std::int16_t staffHeight;  // kNormalStaffHeight at normal size
  std::int32_t reserved;
};

// A staff system in the old host's 20-byte form: the same fields but top and
// staffHeight, in another order.
struct EDTOldStaffSystemSpec {
  std::int16_t distance;
  std::int16_t left;
  std::int16_t right;
  std::int16_t bottom;
  std::int16_t firstMeasure;
  std::int16_t nextFirstMeasure;
  std::int32_t extra;
  std::int16_t percent;
  std::uint16_t flags;
};

// One entry of an instrument list (24 bytes): the staff in the entry's slot.
struct EDTInstrumentUsed {
  std::int16_t staff;
  std::uint16_t fallback;  // stands in for a zero offset where the host needs a base
  std::int16_t reserved4[2];
  std::int32_t offset;  // vertical offset in the system: 0 for the top staff, negative below
  std::uint8_t reserved12[12];
};

// A staff (136 bytes); only its flags word matters to the toolbox.
struct EDTStaffSpec {
  std::uint8_t reserved0[44];
  std::uint16_t flags;  // hidden from kStaffHiddenFrom on
  std::uint8_t reserved46[90];
};

// A measure (136 bytes; the first 30 are its short form).
struct EDTMeasureSpec {
  std::uint8_t reserved0[20];
  std::uint32_t flags;  // kMeasureFlagLayout
  std::uint8_t reserved24[112];
};
constexpr int kMeasureSpecShortSize = 30;

// The unit preferences (66 bytes).
struct EDTUnitPrefs {
  std::uint8_t reserved0[30];
  std::int16_t unitCode;
  std::uint8_t reserved32[34];
};

// A document option record: six 16-bit words. The part extraction option
// keeps its word at byte 8 (words[4]); the collision option at byte 4 (words[2]).
struct EDTOptionWords {
  std::uint16_t words[6];
};
constexpr int kPartExtractionWord = 4;
constexpr int kCollisionsWord = 2;

// What FX_GetCurrentWindowInfo reports (32 bytes). The caller clears word and
// object first; a non-null object is the caller's to release with CFRelease.
struct FX_WINDOWINFO {
  std::int16_t word;
  const void* object;  // a CoreFoundation object reference
  OpaqueCocoaWindow* window;
  std::int32_t reserved18;
  std::int16_t pageView;  // non-zero: the window shows the page view
  std::int16_t reserved24;
  std::int16_t page;  // the page the page view shows
  std::int16_t reserved28[2];
};

#pragma pack(pop)

// The fields that both forms of a staff system record hold: the 20-byte form
// of a 28-byte record, and a 28-byte record with the fields of a 20-byte one
// (its top, staff height and reserved bytes kept).
inline EDTOldStaffSystemSpec OldStaffSystemForm(const EDTStaffSystemSpec& spec) {
  EDTOldStaffSystemSpec old{};
  old.distance = spec.distance;
  old.left = spec.left;
  old.right = spec.right;
  old.bottom = spec.bottom;
  old.firstMeasure = spec.firstMeasure;
  old.nextFirstMeasure = spec.nextFirstMeasure;
  old.extra = spec.extra;
  old.percent = spec.percent;
  old.flags = spec.flags;
  return old;
}
inline void ApplyOldStaffSystemForm(const EDTOldStaffSystemSpec& old, EDTStaffSystemSpec* spec) {
  spec->distance = old.distance;
  spec->left = old.left;
  spec->right = old.right;
  spec->bottom = old.bottom;
  spec->firstMeasure = old.firstMeasure;
  spec->nextFirstMeasure = old.nextFirstMeasure;
  spec->extra = old.extra;
  spec->percent = old.percent;
  spec->flags = old.flags;
}

static_assert(sizeof(EDTPageSpec) == 22);
static_assert(offsetof(EDTPageSpec, height) == 0 && offsetof(EDTPageSpec, width) == 4);
static_assert(offsetof(EDTPageSpec, firstSystem) == 8 && offsetof(EDTPageSpec, flags) == 10);
static_assert(offsetof(EDTPageSpec, marginTop) == 12 && offsetof(EDTPageSpec, marginLeft) == 14);
static_assert(offsetof(EDTPageSpec, marginBottom) == 16 && offsetof(EDTPageSpec, marginRight) == 18);
static_assert(offsetof(EDTPageSpec, percent) == 20);

static_assert(sizeof(EDTStaffSystemSpec) == 28);
static_assert(offsetof(EDTStaffSystemSpec, top) == 0 && offsetof(EDTStaffSystemSpec, left) == 2);
static_assert(offsetof(EDTStaffSystemSpec, right) == 4 && offsetof(EDTStaffSystemSpec, bottom) == 6);
static_assert(offsetof(EDTStaffSystemSpec, firstMeasure) == 8 && offsetof(EDTStaffSystemSpec, flags) == 10);
static_assert(offsetof(EDTStaffSystemSpec, nextFirstMeasure) == 12 &&
              offsetof(EDTStaffSystemSpec, extra) == 14);
static_assert(offsetof(EDTStaffSystemSpec, percent) == 18 && offsetof(EDTStaffSystemSpec, distance) == 20);
static_assert(offsetof(EDTStaffSystemSpec, staffHeight) == 22 &&
              offsetof(EDTStaffSystemSpec, reserved) == 24);

static_assert(sizeof(EDTOldStaffSystemSpec) == 20);
static_assert(offsetof(EDTOldStaffSystemSpec, distance) == 0 && offsetof(EDTOldStaffSystemSpec, left) == 2);
static_assert(offsetof(EDTOldStaffSystemSpec, right) == 4 && offsetof(EDTOldStaffSystemSpec, bottom) == 6);
static_assert(offsetof(EDTOldStaffSystemSpec, firstMeasure) == 8);
static_assert(offsetof(EDTOldStaffSystemSpec, nextFirstMeasure) == 10);
static_assert(offsetof(EDTOldStaffSystemSpec, extra) == 12 && offsetof(EDTOldStaffSystemSpec, percent) == 16);
static_assert(offsetof(EDTOldStaffSystemSpec, flags) == 18);

static_assert(sizeof(EDTInstrumentUsed) == 24);
static_assert(offsetof(EDTInstrumentUsed, staff) == 0 && offsetof(EDTInstrumentUsed, fallback) == 2);
static_assert(offsetof(EDTInstrumentUsed, offset) == 8);

static_assert(sizeof(EDTStaffSpec) == 136 && offsetof(EDTStaffSpec, flags) == 44);
static_assert(sizeof(EDTMeasureSpec) == 136 && offsetof(EDTMeasureSpec, flags) == 20);
static_assert(sizeof(EDTUnitPrefs) == 66 && offsetof(EDTUnitPrefs, unitCode) == 30);
static_assert(sizeof(EDTOptionWords) == 12);
static_assert(kPartExtractionWord * 2 == 8 && kCollisionsWord * 2 == 4);

static_assert(sizeof(FX_WINDOWINFO) == 32);
static_assert(offsetof(FX_WINDOWINFO, word) == 0 && offsetof(FX_WINDOWINFO, object) == 2);
static_assert(offsetof(FX_WINDOWINFO, window) == 10 && offsetof(FX_WINDOWINFO, pageView) == 22);
static_assert(offsetof(FX_WINDOWINFO, page) == 26);

#endif  // FRAME_HOST_FX_SCORE_RECORDS_H
