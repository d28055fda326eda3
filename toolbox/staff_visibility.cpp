#include "toolbox/staff_visibility.h"

#include "frame/host/fx_score_records.h"
#include "toolbox/record_access.h"

namespace fxtoolbox {

std::uint16_t StaffFlags(int staff, bool* loaded) {
  // Cleared before every load: what a host leaves in a buffer for a staff it
  // does not have is no answer.
  EDTStaffSpec record{};
  const bool found = LoadRecord(ot_STAFFSPEC, staff, 0, &record, sizeof record);
  if (loaded != nullptr) *loaded = found;
  return found ? record.flags : 0;
}

bool IsVisible(std::uint16_t flags) { return flags < kStaffHiddenFrom; }

}  // namespace fxtoolbox

bool QKGEN_CheckStaff_moreflag(short staff, unsigned short mask) {
  return (fxtoolbox::StaffFlags(staff) & mask) != 0;
}

bool QKGEN_IsStaffHidden(short staff) { return !fxtoolbox::IsVisible(fxtoolbox::StaffFlags(staff)); }
