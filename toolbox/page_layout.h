// Which staff systems stand on a page, on which page a system stands, and how
// tall a staff system is.
#ifndef TOOLBOX_PAGE_LAYOUT_H
#define TOOLBOX_PAGE_LAYOUT_H

#include "frame/host/fx_score_records.h"

// Result codes of FTX_SystemRangeOnPage and FTX_GetLayoutInfo.
enum : short {
  kLayoutOk = 0,
  kLayoutNullPointer = 2,
  kLayoutNoSuchSystem = 4,
  kLayoutSystemUnreadable = 5,
  kLayoutPageUnreadable = 11,
  kLayoutPageNotLaidOut = 12,
  kLayoutBadRecordSize = 13,
  kLayoutPageOfSystemNotFound = 14,
  kLayoutListUnreadable = -1,
};

extern "C" {
// The first and last staff system on the page; both 0 for a page that holds
// none. A page not laid out yet is laid out by the host first (FX_UpdateLayout).
unsigned short FTX_SystemRangeOnPage(short page, short* first, short* last);
// The page on which the system stands; 0 when a page record shows no first
// system or no page holds the system.
short QKGEN_FindPageForSystem(short system);
// The system's height: the lowest visible staff's offset and the system's
// bottom margin, scaled by the system's percentage and, when usePage is
// non-zero and the page allows it, by the page's. 0 when a record is missing
// or no staff is visible.
int QKGEN_CalcStaffSystemHeight(short system, EDTPageSpec* page, short usePage);
}

namespace fxtoolbox {

// Loads the page record {page, 0}.
bool LoadPage(int page, EDTPageSpec* spec);

}  // namespace fxtoolbox

#endif  // TOOLBOX_PAGE_LAYOUT_H
