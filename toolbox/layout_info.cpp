/*
 * Builds an FTX_LAYOUTINFO for one staff system from the host's records: an optional page part,
 * the system's own spec, its instrument list, and a height and page offset whose formulas depend
 * on the host's year. FTX_GetLayoutInfo checks the record size and the system number first. It
 * then fills the page part or zeroes the record, loads the 28-byte system spec and counts the
 * visible staves. It measures the list only when some staves are visible. Sums and products go
 * through the wrapping 32-bit helpers, so derived values wrap instead of overflowing.
 */
#include "toolbox/layout_info.h"

#include <algorithm>
#include <cstring>

#include "frame/finalepdk/version_store.h"
#include "toolbox/host_arithmetic.h"
#include "toolbox/instrument_lists.h"
#include "toolbox/record_access.h"
#include "toolbox/score_counting.h"
#include "toolbox/staff_system_spec.h"
#include "toolbox/staff_visibility.h"

namespace {

using fxtoolbox::Add32;
using fxtoolbox::kLastRecordNumber;
using fxtoolbox::Mul32;
using fxtoolbox::Neg32;
using fxtoolbox::Sub32;

constexpr short kStaffSystemsKind = 3;
constexpr std::uint16_t kNoSlot = 0xFFFF;
// Spans start from this lowest value, so that any visible staff lowers it.
constexpr std::int32_t kSpanStart = 0x0FFFFFFF;
// A system's staff height scales its height by staffHeight / 1536 on hosts
// from 2002 on.
constexpr std::int32_t kStaffHeightScale = 1536;

// 1 when the bit is set, else 0.
short Flag(unsigned flags, unsigned bit) { return (flags & bit) != 0 ? 1 : 0; }

// The page part: the first page whose systems reach the system, and its record.
short FillPagePart(short system, FTX_LAYOUTINFO* info, EDTPageSpec* page) {
  short first = 0, last = 0;
  int number = 1;
  // Pages are asked in order from 1. A page reporting first and last 0 holds no systems and is
  // skipped. The first page whose last system is at or after the one asked for is taken: with
  // pages holding systems 1-2 and 3-4, system 3 is on page 2.
  for (;; ++number) {
    if (number > kLastRecordNumber) return kLayoutPageOfSystemNotFound;
    if (FTX_SystemRangeOnPage(static_cast<short>(number), &first, &last) != kLayoutOk) {
      return kLayoutPageOfSystemNotFound;
    }
    const bool holdsNone = first == 0 && last == 0;
    if (!holdsNone && last >= system) break;
  }
  if (!fxtoolbox::LoadPage(number, page)) return kLayoutPageOfSystemNotFound;
  info->page = static_cast<std::int16_t>(number);
  info->pageWidth = page->width;
  info->pageHeight = page->height;
  info->pagePercent = page->percent;
  info->pagePercentApplies = Flag(page->flags, kPageFlagPercent);
  info->pageMarginTop = page->marginTop;
  info->pageMarginLeft = page->marginLeft;
  info->pageMarginRight = page->marginRight;
  info->pageMarginBottom = page->marginBottom;
  // Width 100, marginLeft 10 and marginRight -10 give 100 - 10 + (-10) = 80. The height likewise
  // adds the top margin and subtracts the bottom one.
  info->pageInnerWidth = Add32(Sub32(page->width, page->marginLeft), page->marginRight);
  info->pageInnerHeight = Sub32(Add32(page->height, page->marginTop), page->marginBottom);
  info->pageFirstSystem = first;
  // Systems 3 to 4 give a count of 2.
  info->pageSystemCount = fxtoolbox::Low16(last - first + 1);
  info->pageLastSystem = last;
  return kLayoutOk;
}

void FillSystemPart(const EDTStaffSystemSpec& spec, FTX_LAYOUTINFO* info) {
  // A spec top of -10 becomes 10; distance and bottom are negated the same way.
  info->distance = Neg32(spec.distance);
  info->left = spec.left;
  info->right = spec.right;
  info->top = Neg32(spec.top);
  info->bottom = Neg32(spec.bottom);
  info->percent = spec.percent;
  info->keepsWidth = Flag(spec.flags, kSystemFlagKeepWidth);
  info->percentApplies = Flag(spec.flags, kSystemFlagPercent);
  info->one = 1;
  info->firstMeasure = spec.firstMeasure;
  // One less than nextFirstMeasure is this system's last measure: first 1 and next 2 give last 1
  // and a count of 1.
  info->lastMeasure = fxtoolbox::Low16(spec.nextFirstMeasure - 1);
  info->measureCount = fxtoolbox::Low16(spec.nextFirstMeasure - spec.firstMeasure);
}

// The span of the list's visible staves and their first and last slots;
// false when a staff record is missing.
bool MeasureVisibleStaves(int list, FTX_LAYOUTINFO* info) {
  // Offsets 0, -300 and -600 give positions 0, 300 and 600 and a span of 600. The caller measures
  // only when visible staves exist, so kSpanStart is always lowered.
  std::int32_t highest = 0, lowest = kSpanStart;
  info->firstVisibleSlot = info->lastVisibleSlot = kNoSlot;
  EDTInstrumentUsed entry{};
  for (int index = 0; index <= kLastRecordNumber && fxtoolbox::LoadListEntry(list, index, &entry); ++index) {
    bool loaded = false;
    const std::uint16_t flags = fxtoolbox::StaffFlags(entry.staff, &loaded);
    // A staff record that cannot be loaded ends the measuring with false, leaving the slots as far
    // as they were set.
    if (!loaded) return false;
    if (!fxtoolbox::IsVisible(flags)) continue;
    const std::int32_t position = Neg32(entry.offset);
    highest = std::max(highest, position);
    lowest = std::min(lowest, position);
    // The first visible index is kept; each later visible index overwrites the last one.
    if (info->firstVisibleSlot == kNoSlot) info->firstVisibleSlot = static_cast<std::uint16_t>(index);
    info->lastVisibleSlot = static_cast<std::uint16_t>(index);
  }
  info->span = Sub32(highest, lowest);
  return true;
}

// The height by the host's age: hosts up to 2000 add the margins to the
// span; from 2001 the top staff's base joins the top margin; from 2002 a
// system not at the normal staff height is scaled by it.
void FillHeight(const EDTStaffSystemSpec& spec, std::int16_t base, int year, FTX_LAYOUTINFO* info) {
  // The inputs are copied because the unscaled branch from 2001 rewrites info->top.
  const std::int32_t top = info->top, bottom = info->bottom, span = info->span, percent = info->percent;
  const bool scaled =
      (spec.flags & kSystemFlagPercent) != 0 || (year >= 2002 && spec.staffHeight != kNormalStaffHeight);
  if (scaled) {
    if (year <= 2000) {
      // Span 600, top 10, bottom 20 and percent 50 give (600 + 10 + 20) * 50 / 100 = 315.
      info->height = Mul32(Add32(Add32(span, top), bottom), percent) / 100;
    } else {
      // From 2001 the base takes the top's place inside the scaled sum, and the top is added
      // unscaled afterwards. From 2002 on, a staffHeight of 768 halves the result (768 / 1536).
      const std::int32_t scaledByPercent = Mul32(Add32(Add32(span, base), bottom), percent) / 100;
      const std::int32_t scaledByStaff =
          year == 2001 ? scaledByPercent : Mul32(scaledByPercent, spec.staffHeight) / kStaffHeightScale;
      info->height = Add32(scaledByStaff, top);
    }
  } else if (year >= 2001) {
    // Base 40 and top 10 make info->top 50, and the height becomes span + 50 + bottom.
    info->top = Add32(base, top);
    info->height = Add32(Add32(span, info->top), bottom);
  } else {
    info->height = Add32(Add32(span, top), bottom);
  }
}

// The system's extent across the page: the page's inner width less the
// system's margins, scaled as the page and the system ask.
std::int32_t PageOffset(const EDTPageSpec& page, const EDTStaffSystemSpec& spec, const FTX_LAYOUTINFO& info) {
  const std::int32_t inner = Add32(Sub32(page.width, page.marginLeft), page.marginRight);
  // Inner 1000, left 20, right -30 and no page percent flag give 1000 - 20 + (-30) = 950. With the
  // flag set, left minus right is first scaled by the page percent.
  std::int32_t offset = (page.flags & kPageFlagPercent) != 0
                            ? Sub32(inner, Mul32(page.percent, Sub32(spec.left, spec.right)) / 100)
                            : Add32(Sub32(inner, spec.left), spec.right);
  // Unless the keep-width flag is set, the offset is scaled by the system percent: 950 at 75 gives
  // 712.
  if ((spec.flags & kSystemFlagKeepWidth) == 0) offset = Mul32(offset, info.percent) / 100;
  return offset;
}

}  // namespace

short FTX_GetLayoutInfo(short system, FTX_LAYOUTINFO* info, short withPage) {
  if (info == nullptr) return kLayoutNullPointer;
  if (info->size != static_cast<std::int16_t>(sizeof(FTX_LAYOUTINFO))) return kLayoutBadRecordSize;
  // FTX_CountItems(3) counts staff systems; system 0 passes this check.
  if (system < 0 || system > FTX_CountItems(kStaffSystemsKind)) return kLayoutNoSuchSystem;

  EDTPageSpec page{};
  // With a page, the page part fills its fields and the system fields are written over the rest.
  // Without one, the whole record, size field included, is zeroed first.
  if (withPage != 0) {
    const short pageResult = FillPagePart(system, info, &page);
    if (pageResult != kLayoutOk) return pageResult;
  } else {
    std::memset(info, 0, sizeof *info);
  }

  EDTStaffSystemSpec spec{};
  if (FTX_LoadStaffSystemSpec(system, &spec, sizeof spec, kStaffSystemSpec28Version) == 0) {
    return kLayoutSystemUnreadable;
  }
  FillSystemPart(spec, info);

  const bool hasList = fxtoolbox::RecordExists(ot_INSTRUMENTUSED, system, 0, sizeof(EDTInstrumentUsed));
  // When the system's own list has no entry 0, list -1 is used for the counting and measuring that
  // follow.
  info->list = hasList ? system : static_cast<std::int16_t>(-1);
  // A count of -1 from a missing staff record leads MeasureVisibleStaves to fail, so the call
  // returns kLayoutListUnreadable.
  info->visibleStaves = FTX_CountInstruments(info->list, 0);

  EDTInstrumentUsed entry{};
  if (!fxtoolbox::LoadListEntry(info->list, 0, &entry)) return kLayoutListUnreadable;
  // The top staff's base: its offset, or its fallback where the offset is 0.
  const std::int32_t base = entry.offset != 0 ? entry.offset : static_cast<std::int32_t>(entry.fallback);
  // Offset -300 gives 300; offset -70000 gives 70000, whose low 16 bits are 4464.
  const std::int16_t base16 = fxtoolbox::Low16(Neg32(base));

  const int year = FTX_FinaleVersion();
  if (year >= 2001) {
    EDTMeasureSpec measure{};
    // From 2001 the system's first measure must load, or the whole call fails as unreadable.
    if (!fxtoolbox::LoadRecord(ot_MEASURESPEC, info->firstMeasure, 0, &measure, sizeof measure)) {
      return kLayoutSystemUnreadable;
    }
    info->measureFlag = Flag(measure.flags, kMeasureFlagLayout);
  } else {
    info->measureFlag = 0;
  }

  // With no visible staves, measuring and the page offset are skipped and their fields are set to
  // 0.
  if (info->visibleStaves == 0) {
    info->height = info->span = 0;
    info->firstVisibleSlot = info->lastVisibleSlot = 0;
    info->pageOffset = 0;
    return kLayoutOk;
  }
  if (!fxtoolbox::LoadListEntry(info->list, 0, &entry)) return kLayoutSystemUnreadable;
  if (!MeasureVisibleStaves(info->list, info)) return kLayoutListUnreadable;
  FillHeight(spec, base16, year, info);

  // The page offset needs the page record, so it is filled only when the page part was loaded;
  // otherwise it stays zeroed.
  if (withPage != 0) info->pageOffset = PageOffset(page, spec, *info);
  return kLayoutOk;
}
