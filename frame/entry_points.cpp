#include "frame/entry_points.h"

#include <algorithm>

#include "dialog/accelrit_dialog.h"
#include "frame/finalepdk/host_boundary.h"
#include "frame/finalepdk/version_store.h"
#include "strings/uni_string_util.h"
#include "tempo/region.h"
#include "tempo/settings.h"

extern "C" {
char szMenuTitle[] = "ZI Rudid [v" ZIRUDID_VERSION "]...";
std::int32_t gHostInterfaceVersion = 0;
unsigned char gFinaleFSSpec[70] = {};
}

namespace {
const char kDescription[] = "Accelerando/diminuendo";
const char kShortName[] = "VU Variz/Ovu";
constexpr std::uint32_t kMenuAttributes = 0x00010000;
// Each text field receives at most this many units; the rest of the host's
// field beyond the terminator stays as the host left it.
constexpr unsigned long kMenuTextUnits = 64;
}  // namespace

std::uint32_t FinaleExtensionVersion(std::uint32_t hostVersion) {
  PDKTOOLS_StoreVersion(static_cast<std::int32_t>(hostVersion));
  gHostInterfaceVersion = static_cast<std::int32_t>(hostVersion);
  // Unsigned on purpose: a version with the top bit set is a newer host, not an older one.
  return std::max<std::uint32_t>(std::min<std::uint32_t>(hostVersion, PDK_INTERFACE_VERSION),
                                 PDK_MIN_INTERFACE_VERSION);
}

int FinaleExtensionInit(void*, unsigned char* flags) {
  if (gHostInterfaceVersion >= FX_INIT_FLAG_MIN_VERSION && flags != nullptr) *flags |= 0x01;
  QKTM_REG_LoadSettings(&UserPrefs);
  return 1;
}

short FinaleExtensionEnumerate_UTF16(void*, short index, ExtensionEnumRecord* record) {
  if (index > 0 || record == nullptr) return 0;
  // The texts are converted through the platform, which allocates: without
  // memory there is no entry to describe.
  return fxpdk::AtHostBoundary<short>(0, [record] {
    FinPIUniStringUtil::UniChar_strncpy(record->menuText, szMenuTitle, kMenuTextUnits);
    FinPIUniStringUtil::UniChar_strncpy(record->description, kDescription, kMenuTextUnits);
    FinPIUniStringUtil::UniChar_strncpy(record->shortName, kShortName, kMenuTextUnits);
    record->attributes = kMenuAttributes;
    return short{1};
  });
}

int FinaleExtensionGetMenuStatus(void) { return QKGEN_SelRegionExists(); }

short FinaleExtensionInvoke(OpaqueCocoaWindow* window, void*, EREGION* region) {
  if (region == nullptr) {
    QKTM_UI_NoRegionSelectedMsgBox(window);
    return 0;
  }
  QKTM_PrepareForDialog(region);
  // Whether the user confirmed or cancelled is none of the host's business.
  // The dialog procedure keeps its own failures inside.
  (void)QKTM_UI_UserDialog(window, &UserPrefs, region);
  return 1;
}

void FinaleExtensionTerminate(void) { QKTM_REG_SaveSettings(&UserPrefs); }

std::uint32_t Ext_getversion(std::uint32_t hostVersion) { return FinaleExtensionVersion(hostVersion); }
int Ext_init(void* reserved, unsigned char* flags) { return FinaleExtensionInit(reserved, flags); }
short Ext_enumerate_UTF16(void* reserved, short index, ExtensionEnumRecord* record) {
  return FinaleExtensionEnumerate_UTF16(reserved, index, record);
}
int Ext_getmenustatus(void) { return FinaleExtensionGetMenuStatus(); }
short Ext_invoke(OpaqueCocoaWindow* window, void* reserved, EREGION* region) {
  return FinaleExtensionInvoke(window, reserved, region);
}
void Ext_terminate(void) { FinaleExtensionTerminate(); }

void dumpInfo(void) {}
