// The Accel/Rit dialog's layout as the plug-in addresses it: the dialog id and
// the id of every control it reads or sets. The host's layout resource must
// carry these controls under these ids; fxhost's resource is tested against
// this header, and fxhost's command line works the dialog through it.
//
// Header only, no plug-in code: the simulated host includes it too.
#ifndef DIALOG_ACCELRIT_CONTROLS_H
#define DIALOG_ACCELRIT_CONTROLS_H

constexpr short QKTM_DLG_ACCELRIT = 20128;

constexpr short QKTM_ID_OK = 1;
constexpr short QKTM_ID_CANCEL = 2;
// Radio buttons of the start beat unit: the unit index is id - QKTM_ID_START_UNIT0.
constexpr short QKTM_ID_START_UNIT0 = 3;
constexpr short QKTM_ID_START_UNIT4 = 7;
constexpr short QKTM_ID_START_DOTTED = 8;  // check box
constexpr short QKTM_ID_START_TEMPO = 10;  // number field
constexpr short QKTM_ID_START_ARROWS = 11;
// Radio buttons of the stop beat unit: the unit index is id - QKTM_ID_STOP_UNIT0.
constexpr short QKTM_ID_STOP_UNIT0 = 12;
constexpr short QKTM_ID_STOP_UNIT4 = 16;
constexpr short QKTM_ID_STOP_DOTTED = 17;  // check box
constexpr short QKTM_ID_STOP_TEMPO = 19;   // number field
constexpr short QKTM_ID_STOP_ARROWS = 20;
// Radio buttons of what follows the region: the choice (afterRegion) is id - QKTM_ID_AFTER0.
constexpr short QKTM_ID_AFTER0 = 21;
constexpr short QKTM_ID_AFTER1 = 22;
constexpr short QKTM_ID_AFTER2 = 23;
constexpr short QKTM_ID_REMOVE = 24;  // button, shown only when the region holds tempo records

// The count of beats per minute that both tempo fields accept, and that the
// arrows keep them in.
constexpr short QKTM_TEMPO_MIN = 20;
constexpr short QKTM_TEMPO_MAX = 600;

#endif  // DIALOG_ACCELRIT_CONTROLS_H
