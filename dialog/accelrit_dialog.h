// The Accel/Rit dialog: the host runs it modally from its dialog layout 20128
// and sends every message to QKTM_UserDialogProc.
#ifndef DIALOG_ACCELRIT_DIALOG_H
#define DIALOG_ACCELRIT_DIALOG_H

#include "dialog/accelrit_controls.h"
#include "frame/host/fx_types.h"
#include "tempo/settings.h"

// Value kinds of the host's item value calls, as this layout uses them.
constexpr short QKTM_VALUE_START_CHECK = 1;
constexpr short QKTM_VALUE_BUTTON = 2;  // radio buttons and the stop check box
constexpr short QKTM_VALUE_NUMBER = 3;

extern "C" {
// The settings record and region the running dialog works on.
extern structUserPrefs* pDialogData;
extern EREGION* pSelectedRegion;

short QKTM_UI_UserDialog(OpaqueCocoaWindow* parent, structUserPrefs* prefs, EREGION* region);
bool QKTM_UserDialogProc(OpaqueCocoaWindow* dialog, unsigned int message, long param1, long param2,
                         void* data);
void QKTM_UI_InitDialog(OpaqueCocoaWindow* dialog);
short QKTM_UI_GetDialogData(OpaqueCocoaWindow* dialog);
void QKTM_UI_StartRadioSelect(OpaqueCocoaWindow* dialog, short id);
void QKTM_UI_StopRadioSelect(OpaqueCocoaWindow* dialog, short id);
void QKTM_UI_ActionAfterSelect(OpaqueCocoaWindow* dialog, short id);
void QKTS_UI_EnableControls(OpaqueCocoaWindow* dialog);
void QKTM_UI_SameTempoErrorMsgBox(OpaqueCocoaWindow* dialog);
bool QKTM_UI_RemoveQuestion(OpaqueCocoaWindow* dialog);
void QKTM_UI_NoRegionSelectedMsgBox(OpaqueCocoaWindow* window);
}

#endif  // DIALOG_ACCELRIT_DIALOG_H
