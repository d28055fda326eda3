// The score's layout as the simulated host keeps it: staves with their flags,
// the score's instrument list, staff systems (which measures each holds, its
// margins and scaling, its own instrument list), pages (their size, margins,
// scaling and how many systems stand on each), the measures' layout flags,
// the unit preferences, two document options and the window's view.
//
// The host serves its layout records from this model (layout_host_functions.h)
// and a score file keeps it in its "layout" section (layout_file.h). The
// host's layout decides which measures a system holds and which systems a
// page holds; a page's record shows its first system only once the host has
// laid the page out (LayOut).
#ifndef FXHOST_DOCUMENT_LAYOUT_MODEL_H
#define FXHOST_DOCUMENT_LAYOUT_MODEL_H

#include <cstdint>
#include <map>
#include <vector>

#include "frame/host/fx_score_records.h"
#include "fxhost/base/export.h"

namespace fxhost {

struct LayoutSystem {
  // firstMeasure and nextFirstMeasure (one past the last measure, taken
  // unsigned: 32768 is stored as -32768) are the host's layout.
  EDTStaffSystemSpec spec{};
  std::vector<EDTInstrumentUsed> staves;  // the system's instrument list
};

struct LayoutPage {
  // firstSystem is what the page's record shows: 0 until the page is laid out.
  EDTPageSpec spec{};
  int systems = 0;  // how many staff systems stand on the page
};

struct FXHOST_API LayoutModel {
  std::vector<std::uint16_t> staffFlags;       // staff n at [n - 1]
  std::vector<EDTInstrumentUsed> instruments;  // list 0, the score's
  std::vector<LayoutSystem> systems;           // system n at [n - 1]; its list is list n
  std::vector<LayoutPage> pages;               // page n at [n - 1]
  std::map<int, std::uint32_t> measureFlags;   // the measure's flags word; 0 when absent
  std::int16_t unitCode = 0;
  bool extractedPart = false;
  bool avoidCollisions = false;
  bool pageView = true;  // the document window shows the page view
  int currentPage = 1;   // the page it shows

  // The layout of a score without one: one staff, systems of four measures,
  // two systems a page, every page laid out (one page without systems for a
  // score without measures).
  static LayoutModel Default(int measureCount);
  // The records a layout starts from where a score file leaves fields out.
  static EDTPageSpec DefaultPage();
  static EDTStaffSystemSpec DefaultSystem();
  // Entry slot of a staff at its usual offset in a list of staves in score order.
  static EDTInstrumentUsed DefaultEntry(int staff, int slot);

  int StaffCount() const { return static_cast<int>(staffFlags.size()); }
  bool HasStaff(int staff) const { return staff >= 1 && staff <= StaffCount(); }
  int SystemCount() const { return static_cast<int>(systems.size()); }
  int PageCount() const { return static_cast<int>(pages.size()); }

  // Instrument list 0 (the score's) or n (staff system n's); null for any
  // other number.
  const std::vector<EDTInstrumentUsed>* List(std::uint16_t list) const;
  std::vector<EDTInstrumentUsed>* MutableList(std::uint16_t list);

  // The first system the host gives the page when it lays it out: one past
  // the systems of the pages before it, or -1 when it holds none. 0 for a
  // page the layout does not have.
  std::int16_t LaidOutFirstSystem(int page) const;
  // Lays out pages first to last (first alone when last is below it); pages
  // the layout does not have are passed over.
  void LayOut(int firstPage, int lastPage);
  // Whether every page is laid out.
  bool AllLaidOut() const;
};

// Whether the tag is one of the layout's records, which the layout model
// holds and no other store may.
FXHOST_API bool IsLayoutTag(std::uint32_t tag);

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_LAYOUT_MODEL_H
