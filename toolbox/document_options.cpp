/*
 * Reads document-wide options, each from a single record, through LoadRecord, and answers a
 * default when a record cannot be loaded. QKGEN_ChangeF16Bit is a separate bit helper.
 */
#include "toolbox/document_options.h"

#include "frame/host/fx_score_records.h"
#include "toolbox/record_access.h"

namespace {

using fxtoolbox::LoadRecord;

// The unit code that stands for the default unit.
constexpr short kDefaultUnitCode = 1;
constexpr short kUnitCodeReadAsDefault = 5;

}  // namespace

short QKGEN_GetCurrentUnitStyle(void) {
  EDTUnitPrefs prefs{};
  if (!LoadRecord(ot_UNITPREFS, 0, 0, &prefs, sizeof prefs)) return kDefaultUnitCode;
  // A failed load and a code equal to kUnitCodeReadAsDefault both give the default code; any other
  // code is passed through unchanged.
  return prefs.unitCode == kUnitCodeReadAsDefault ? kDefaultUnitCode : prefs.unitCode;
}

bool QKGEN_ExtractedPartSelected(void) {
  EDTOptionWords option{};
  // A failed load answers false without looking at the zero-filled words.
  return LoadRecord(ot_PARTEXTRACTION, kPartExtractionOwner, 0, &option, sizeof option) &&
         option.words[kPartExtractionWord] == kExtractedPartSelected;
}

bool FTX_ExtractedPartIsUsed(void) { return QKGEN_ExtractedPartSelected(); }

bool QKGEN_AvoidCollisionSelected(void) {
  EDTOptionWords option{};
  return LoadRecord(ot_COLLISIONS, kCollisionsOwner, 0, &option, sizeof option) &&
         (option.words[kCollisionsWord] & kAvoidCollisionsBit) != 0;
}

void QKGEN_ChangeF16Bit(unsigned short* flags, unsigned short mask, short set) {
  // A null pointer is ignored. For example, flags 0x0005 with mask 0x0004 and set 0 become 0x0001.
  if (flags == nullptr) return;
  *flags = static_cast<unsigned short>(set != 0 ? *flags | mask : *flags & ~mask);
}
