// The summary of one staff system and, on request, of its page: the record
// FTX_LAYOUTINFO that FTX_GetLayoutInfo fills.
#ifndef TOOLBOX_LAYOUT_INFO_H
#define TOOLBOX_LAYOUT_INFO_H

#include <cstddef>
#include <cstdint>

#include "toolbox/page_layout.h"

// The caller sets size to sizeof(FTX_LAYOUTINFO) before every call. The page
// fields (page to pageLastSystem, and pageOffset) are filled only when the
// page part is asked for. Distances are the host's negated: positive downward.
struct FTX_LAYOUTINFO {
  std::int16_t size;
  std::int16_t reserved2;
  std::int32_t distance;  // from the system above
  std::int32_t left;
  std::int32_t right;
  std::int32_t height;
  std::int32_t top;
  std::int32_t bottom;
  std::int32_t span;  // from the highest to the lowest visible staff
  std::int16_t percent;
  std::int16_t keepsWidth;      // system flag bit 0, as 0 or 1
  std::int16_t percentApplies;  // system flag bit 1, as 0 or 1
  std::int16_t one;             // always 1
  std::int16_t measureFlag;     // the first measure's layout bit, as 0 or 1
  std::int16_t list;            // the system's instrument list, or -1
  std::int16_t visibleStaves;
  std::uint16_t firstVisibleSlot;  // 0xFFFF when none was found
  std::uint16_t lastVisibleSlot;
  std::int16_t firstMeasure;
  std::int16_t lastMeasure;
  std::int16_t measureCount;
  std::int16_t page;
  std::int16_t reserved58;
  std::int32_t pageWidth;
  std::int32_t pageHeight;
  std::int16_t pagePercent;
  std::int16_t pagePercentApplies;
  std::int32_t pageMarginTop;
  std::int32_t pageMarginLeft;
  std::int32_t pageMarginRight;
  std::int32_t pageMarginBottom;
  std::int32_t pageInnerWidth;   // width less the left margin, plus the (negative) right one
  std::int32_t pageInnerHeight;  // height plus the (negative) top margin, less the bottom one
  std::int16_t pageFirstSystem;
  std::int16_t pageSystemCount;
  std::int16_t pageLastSystem;
  std::int16_t reserved102;
  std::int32_t pageOffset;  // the system's extent across the page
};

static_assert(sizeof(FTX_LAYOUTINFO) == 108);
static_assert(offsetof(FTX_LAYOUTINFO, distance) == 4 && offsetof(FTX_LAYOUTINFO, left) == 8);
static_assert(offsetof(FTX_LAYOUTINFO, right) == 12 && offsetof(FTX_LAYOUTINFO, height) == 16);
static_assert(offsetof(FTX_LAYOUTINFO, top) == 20 && offsetof(FTX_LAYOUTINFO, bottom) == 24);
static_assert(offsetof(FTX_LAYOUTINFO, span) == 28 && offsetof(FTX_LAYOUTINFO, percent) == 32);
static_assert(offsetof(FTX_LAYOUTINFO, keepsWidth) == 34 && offsetof(FTX_LAYOUTINFO, percentApplies) == 36);
static_assert(offsetof(FTX_LAYOUTINFO, one) == 38 && offsetof(FTX_LAYOUTINFO, measureFlag) == 40);
static_assert(offsetof(FTX_LAYOUTINFO, list) == 42 && offsetof(FTX_LAYOUTINFO, visibleStaves) == 44);
static_assert(offsetof(FTX_LAYOUTINFO, firstVisibleSlot) == 46 &&
              offsetof(FTX_LAYOUTINFO, lastVisibleSlot) == 48);
static_assert(offsetof(FTX_LAYOUTINFO, firstMeasure) == 50 && offsetof(FTX_LAYOUTINFO, lastMeasure) == 52);
static_assert(offsetof(FTX_LAYOUTINFO, measureCount) == 54 && offsetof(FTX_LAYOUTINFO, page) == 56);
static_assert(offsetof(FTX_LAYOUTINFO, pageWidth) == 60 && offsetof(FTX_LAYOUTINFO, pageHeight) == 64);
static_assert(offsetof(FTX_LAYOUTINFO, pagePercent) == 68 &&
              offsetof(FTX_LAYOUTINFO, pagePercentApplies) == 70);
static_assert(offsetof(FTX_LAYOUTINFO, pageMarginTop) == 72 &&
              offsetof(FTX_LAYOUTINFO, pageMarginLeft) == 76);
static_assert(offsetof(FTX_LAYOUTINFO, pageMarginRight) == 80 &&
              offsetof(FTX_LAYOUTINFO, pageMarginBottom) == 84);
static_assert(offsetof(FTX_LAYOUTINFO, pageInnerWidth) == 88 &&
              offsetof(FTX_LAYOUTINFO, pageInnerHeight) == 92);
static_assert(offsetof(FTX_LAYOUTINFO, pageFirstSystem) == 96 &&
              offsetof(FTX_LAYOUTINFO, pageSystemCount) == 98);
static_assert(offsetof(FTX_LAYOUTINFO, pageLastSystem) == 100 && offsetof(FTX_LAYOUTINFO, pageOffset) == 104);

extern "C" {
// Fills info for the system, with the page part when withPage is non-zero
// (otherwise the whole record, its size field too, is zeroed first). A
// result code of page_layout.h; fields filled before a failure stay filled.
short FTX_GetLayoutInfo(short system, FTX_LAYOUTINFO* info, short withPage);
}

#endif  // TOOLBOX_LAYOUT_INFO_H
