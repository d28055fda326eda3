// Whether a staff is hidden, and the other bits of its flags word.
#ifndef TOOLBOX_STAFF_VISIBILITY_H
#define TOOLBOX_STAFF_VISIBILITY_H

#include <cstdint>

extern "C" {
// Whether the staff's flags word has any bit of mask.
bool QKGEN_CheckStaff_moreflag(short staff, unsigned short mask);
// Whether the staff's flags word is 0x4000 or more.
bool QKGEN_IsStaffHidden(short staff);
}

namespace fxtoolbox {

// The staff record's flags word. A staff that has no record reads as a
// zeroed record: flags 0, a visible staff. loaded (may be null) tells whether
// the record was there.
std::uint16_t StaffFlags(int staff, bool* loaded = nullptr);
bool IsVisible(std::uint16_t flags);

}  // namespace fxtoolbox

#endif  // TOOLBOX_STAFF_VISIBILITY_H
