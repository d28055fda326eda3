#include "toolbox/page_layout.h"

#include <algorithm>

#include "frame/host/fx_functions.h"
#include "toolbox/host_arithmetic.h"
#include "toolbox/instrument_lists.h"
#include "toolbox/record_access.h"
#include "toolbox/score_counting.h"
#include "toolbox/staff_visibility.h"

namespace fxtoolbox {

bool LoadPage(int page, EDTPageSpec* spec) { return LoadRecord(ot_PAGESPEC, page, 0, spec, sizeof *spec); }

}  // namespace fxtoolbox

namespace {

using fxtoolbox::kLastRecordNumber;
using fxtoolbox::LoadPage;
using fxtoolbox::Mul32;

constexpr std::int16_t kNotLaidOut = 0;
constexpr std::int16_t kNoSystem = -1;

// Loads the page and, when the host has not laid it out yet, asks it to and
// loads it again.
bool LoadLaidOutPage(int page, EDTPageSpec* spec) {
  if (!LoadPage(page, spec)) return false;
  if (spec->firstSystem != kNotLaidOut) return true;
  FX_UpdateLayout(static_cast<short>(page), 0, PDK_INTERFACE_VERSION);
  return LoadPage(page, spec);
}

}  // namespace

unsigned short FTX_SystemRangeOnPage(short page, short* first, short* last) {
  if (first == nullptr || last == nullptr) return kLayoutNullPointer;
  EDTPageSpec spec{};
  if (!LoadLaidOutPage(page, &spec)) return kLayoutPageUnreadable;
  if (spec.firstSystem == kNotLaidOut) return kLayoutPageNotLaidOut;
  if (spec.firstSystem == kNoSystem) {
    *first = *last = 0;
    return kLayoutOk;
  }
  for (int next = page + 1; next <= kLastRecordNumber; ++next) {
    EDTPageSpec following{};
    if (!LoadLaidOutPage(next, &following)) break;
    if (following.firstSystem == kNoSystem) continue;
    if (following.firstSystem == kNotLaidOut) return kLayoutPageNotLaidOut;
    *first = spec.firstSystem;
    *last = static_cast<short>(following.firstSystem - 1);
    return kLayoutOk;
  }
  // No page with systems follows: this page's run to the last system.
  *first = spec.firstSystem;
  *last = FTX_CountItems(3);
  return kLayoutOk;
}

short QKGEN_FindPageForSystem(short system) {
  // The page that holds the system is the last one with systems whose first
  // system is not beyond it; pages without systems in between hold none.
  short holding = 0;
  EDTPageSpec spec{};
  for (int page = 1; page <= kLastRecordNumber && LoadPage(page, &spec); ++page) {
    if (spec.firstSystem == kNotLaidOut) return 0;
    if (spec.firstSystem == kNoSystem) continue;
    if (spec.firstSystem == system) return static_cast<short>(page);
    if (spec.firstSystem > system) return holding;
    holding = static_cast<short>(page);
  }
  // The system lies on the last page with systems, if the score has it.
  const bool exists = fxtoolbox::RecordExists(ot_STAFFSYSTEMSPEC, system, 0, sizeof(EDTStaffSystemSpec));
  return exists ? holding : short{0};
}

int QKGEN_CalcStaffSystemHeight(short system, EDTPageSpec* page, short usePage) {
  EDTStaffSystemSpec spec{};
  if (!fxtoolbox::LoadRecord(ot_STAFFSYSTEMSPEC, system, 0, &spec, sizeof spec)) return 0;
  EDTInstrumentUsed entry{};
  if (!fxtoolbox::LoadListEntry(system, 0, &entry)) return 0;
  // The lowest visible staff's offset; a system whose only visible staff is
  // its top one (offset 0) still has a height.
  std::int32_t lowest = 0;
  bool anyVisible = false;
  for (int index = 0; index <= kLastRecordNumber && fxtoolbox::LoadListEntry(system, index, &entry);
       ++index) {
    bool loaded = false;
    const std::uint16_t flags = fxtoolbox::StaffFlags(entry.staff, &loaded);
    if (!loaded || !fxtoolbox::IsVisible(flags)) continue;
    const std::int32_t offset = entry.offset;  // a copy: the entry's fields are packed
    lowest = std::min(lowest, offset);
    anyVisible = true;
  }
  if (!anyVisible) return 0;
  std::int32_t height = fxtoolbox::Neg32(fxtoolbox::Add32(lowest, spec.bottom));
  if ((spec.flags & kSystemFlagPercent) != 0) height = Mul32(height, spec.percent) / 100;
  if (usePage != 0 && page != nullptr && (page->flags & kPageFlagPercent) != 0) {
    height = Mul32(height, page->percent) / 100;
  }
  return height;
}
