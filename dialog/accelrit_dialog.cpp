#include "dialog/accelrit_dialog.h"

#include "dialog/dialog_helpers.h"
#include "frame/finalepdk/dialog_handler_proc.h"
#include "frame/finalepdk/host_boundary.h"
#include "frame/host/fx_functions.h"
#include "tempo/generation.h"
#include "tempo/region.h"

extern "C" {
structUserPrefs* pDialogData = nullptr;
EREGION* pSelectedRegion = nullptr;
}

namespace {

const char kWindowTitle[] = "ZI Rudid v" ZIRUDID_VERSION;
constexpr unsigned int kMessageIgnoredButHandled = 0xF8D;

constexpr unsigned short kStyleOk = 0;
constexpr unsigned short kStyleYesNo = 4;
constexpr unsigned short kStyleInformationSystemModal = 0x1040;

int ItemValue(OpaqueCocoaWindow* dialog, short item, short kind) {
  return FX_GetDlgItemVal(dialog, item, kind, PDK_INTERFACE_VERSION);
}

void SetItemValue(OpaqueCocoaWindow* dialog, short item, short kind, int value) {
  FX_SetDlgItemVal(dialog, item, kind, value, PDK_INTERFACE_VERSION);
}

// Makes the button first + selected the one that is on, all others of the
// group off. A selection outside the group leaves every button off.
void SelectInGroup(OpaqueCocoaWindow* dialog, short first, int count, int selected) {
  for (int i = 0; i < count; ++i) {
    SetItemValue(dialog, static_cast<short>(first + i), QKTM_VALUE_BUTTON, selected == i ? 1 : 0);
  }
}

// The index of the first of the group's first four buttons that is on; the
// fifth (the whole note) is taken as on when none of them is.
short UnitFromButtons(OpaqueCocoaWindow* dialog, short first) {
  for (short i = 0; i < kBeatWhole; ++i) {
    if (ItemValue(dialog, static_cast<short>(first + i), QKTM_VALUE_BUTTON) != 0) return i;
  }
  return kBeatWhole;
}

short ModifierFromCheckBox(OpaqueCocoaWindow* dialog, short item, short kind) {
  // Check boxes are judged on the low 16 bits of what the host reports.
  return static_cast<short>(ItemValue(dialog, item, kind)) != 0 ? kBeatDotted : kBeatPlain;
}

bool TempoInRange(short count) { return count >= QKTM_TEMPO_MIN && count <= QKTM_TEMPO_MAX; }

void ConfirmDialog(OpaqueCocoaWindow* dialog) {
  if (!QKTM_UI_GetDialogData(dialog)) return;
  QKFX_StoreDlgPos(dialog, &pDialogData->dialogLeft, &pDialogData->dialogTop);
  (void)QKTM_StartProcess(pDialogData, pSelectedRegion);
  FX_EndDialog(dialog, PDK_INTERFACE_VERSION);
}

void CancelDialog(OpaqueCocoaWindow* dialog) {
  QKFX_StoreDlgPos(dialog, &pDialogData->dialogLeft, &pDialogData->dialogTop);
  FX_EndDialog(dialog, PDK_INTERFACE_VERSION);
}

void RemoveTempoData(OpaqueCocoaWindow* dialog) {
  if (!QKTM_UI_RemoveQuestion(dialog)) return;
  (void)QKTM_Remove(pSelectedRegion);
  pDialogData->hasTempoData = 0;
  QKFX_ShowControl(dialog, QKTM_ID_REMOVE, 0);
}

void DispatchCommand(OpaqueCocoaWindow* dialog, long id) {
  if (id == QKTM_ID_OK) {
    ConfirmDialog(dialog);
  } else if (id == QKTM_ID_CANCEL) {
    CancelDialog(dialog);
  } else if (id >= QKTM_ID_START_UNIT0 && id <= QKTM_ID_START_UNIT4) {
    QKTM_UI_StartRadioSelect(dialog, static_cast<short>(id));
  } else if (id >= QKTM_ID_STOP_UNIT0 && id <= QKTM_ID_STOP_UNIT4) {
    QKTM_UI_StopRadioSelect(dialog, static_cast<short>(id));
  } else if (id >= QKTM_ID_AFTER0 && id <= QKTM_ID_AFTER2) {
    QKTM_UI_ActionAfterSelect(dialog, static_cast<short>(id));
  } else if (id == QKTM_ID_REMOVE) {
    RemoveTempoData(dialog);
  }
  // The check boxes, the number fields and their arrows keep their own state
  // in the host until OK reads them.
}

}  // namespace

short QKTM_UI_UserDialog(OpaqueCocoaWindow* parent, structUserPrefs* prefs, EREGION* region) {
  pDialogData = prefs;
  pSelectedRegion = region;
  return FX_Dialog(QKTM_DLG_ACCELRIT, NewFF_DialogHandlerProc(&QKTM_UserDialogProc), parent, 0x3001, nullptr,
                   PDK_INTERFACE_VERSION);
}

bool QKTM_UserDialogProc(OpaqueCocoaWindow* dialog, unsigned int message, long param1, long, void*) {
  // The host calls this procedure from its own modal loop, so no exception
  // may leave it (the window title's conversion allocates). A message whose
  // work failed part way still counts as handled: the dialog stays up, and
  // the user can go on or cancel.
  switch (message) {
    case DLGMSG_INIT: fxpdk::AtHostBoundary([dialog] { QKTM_UI_InitDialog(dialog); }); return true;
    case DLGMSG_COMMAND:
      fxpdk::AtHostBoundary([dialog, param1] { DispatchCommand(dialog, param1); });
      return true;
    case kMessageIgnoredButHandled: return true;
    default: return false;
  }
}

void QKTM_UI_InitDialog(OpaqueCocoaWindow* dialog) {
  structUserPrefs& prefs = *pDialogData;
  QKFX_SetDlgPos(dialog, &prefs.dialogLeft, &prefs.dialogTop);
  FTX_SetWindowTitle(dialog, kWindowTitle);
  QKFX_SetUpDownCtrlRange(dialog, QKTM_ID_START_ARROWS, QKTM_TEMPO_MIN, QKTM_TEMPO_MAX);
  QKFX_SetUpDownCtrlRange(dialog, QKTM_ID_STOP_ARROWS, QKTM_TEMPO_MIN, QKTM_TEMPO_MAX);

  SelectInGroup(dialog, QKTM_ID_START_UNIT0, kBeatUnitCount, prefs.startUnit);
  SetItemValue(dialog, QKTM_ID_START_DOTTED, QKTM_VALUE_START_CHECK,
               prefs.startModifier == kBeatDotted ? 1 : 0);
  SetItemValue(dialog, QKTM_ID_START_TEMPO, QKTM_VALUE_NUMBER, prefs.startBpm);

  SelectInGroup(dialog, QKTM_ID_STOP_UNIT0, kBeatUnitCount, prefs.stopUnit);
  SetItemValue(dialog, QKTM_ID_STOP_DOTTED, QKTM_VALUE_BUTTON, prefs.stopModifier == kBeatDotted ? 1 : 0);
  SetItemValue(dialog, QKTM_ID_STOP_TEMPO, QKTM_VALUE_NUMBER, prefs.stopBpm);

  SelectInGroup(dialog, QKTM_ID_AFTER0, kAfterRegionCount, prefs.afterRegion);
  QKTS_UI_EnableControls(dialog);
}

short QKTM_UI_GetDialogData(OpaqueCocoaWindow* dialog) {
  const short start = static_cast<short>(ItemValue(dialog, QKTM_ID_START_TEMPO, QKTM_VALUE_NUMBER));
  const short stop = static_cast<short>(ItemValue(dialog, QKTM_ID_STOP_TEMPO, QKTM_VALUE_NUMBER));
  if (!TempoInRange(start)) {
    FX_SetDlgFocus(dialog, QKTM_ID_START_TEMPO, PDK_INTERFACE_VERSION);
    return 0;
  }
  if (!TempoInRange(stop)) {
    FX_SetDlgFocus(dialog, QKTM_ID_STOP_TEMPO, PDK_INTERFACE_VERSION);
    return 0;
  }
  const short start_unit = UnitFromButtons(dialog, QKTM_ID_START_UNIT0);
  const short start_modifier = ModifierFromCheckBox(dialog, QKTM_ID_START_DOTTED, QKTM_VALUE_START_CHECK);
  const short stop_unit = UnitFromButtons(dialog, QKTM_ID_STOP_UNIT0);
  const short stop_modifier = ModifierFromCheckBox(dialog, QKTM_ID_STOP_DOTTED, QKTM_VALUE_BUTTON);

  // Two entries in different units can still be the same speed.
  if (QKTM_CalcRealTempo(start_unit, start, start_modifier, kTempoDivisor) ==
      QKTM_CalcRealTempo(stop_unit, stop, stop_modifier, kTempoDivisor)) {
    QKTM_UI_SameTempoErrorMsgBox(dialog);
    return 0;
  }

  short after = kAfterStartAfter;
  if (ItemValue(dialog, QKTM_ID_AFTER0, QKTM_VALUE_BUTTON) != 0) {
    after = kAfterStopOnLastUnit;
  } else if (ItemValue(dialog, QKTM_ID_AFTER1, QKTM_VALUE_BUTTON) != 0) {
    after = kAfterStopAfter;
  }

  // Nothing is stored until every check has passed.
  structUserPrefs& prefs = *pDialogData;
  prefs.afterRegion = after;
  prefs.startBpm = start;
  prefs.stopBpm = stop;
  prefs.startUnit = start_unit;
  prefs.stopUnit = stop_unit;
  prefs.startModifier = start_modifier;
  prefs.stopModifier = stop_modifier;
  return 1;
}

void QKTM_UI_StartRadioSelect(OpaqueCocoaWindow* dialog, short id) {
  SelectInGroup(dialog, QKTM_ID_START_UNIT0, kBeatUnitCount, id - QKTM_ID_START_UNIT0);
}

void QKTM_UI_StopRadioSelect(OpaqueCocoaWindow* dialog, short id) {
  SelectInGroup(dialog, QKTM_ID_STOP_UNIT0, kBeatUnitCount, id - QKTM_ID_STOP_UNIT0);
}

void QKTM_UI_ActionAfterSelect(OpaqueCocoaWindow* dialog, short id) {
  SelectInGroup(dialog, QKTM_ID_AFTER0, kAfterRegionCount, id - QKTM_ID_AFTER0);
}

void QKTS_UI_EnableControls(OpaqueCocoaWindow* dialog) {
  QKFX_ShowControl(dialog, QKTM_ID_REMOVE, pDialogData->hasTempoData);
}

void QKTM_UI_SameTempoErrorMsgBox(OpaqueCocoaWindow* dialog) {
  QKFX_MessageBox(dialog, "Start tempo is the same as stop tempo.", "No Tempo Change", kStyleOk);
}

bool QKTM_UI_RemoveQuestion(OpaqueCocoaWindow* dialog) {
  return QKFX_MessageBox(dialog, "Remove all tempo data within the selected region?", "Are you sure?",
                         kStyleYesNo) == FX_ANSWER_YES;
}

void QKTM_UI_NoRegionSelectedMsgBox(OpaqueCocoaWindow*) {
  QKFX_MessageBox(nullptr,
                  "Please select the area (with the mass mover tool) where you want the accelerando "
                  "or ritardando before using the plug-in. You can use partial measures if needed.",
                  "VU Variz/Ovu - No area selected", kStyleInformationSystemModal);
}
