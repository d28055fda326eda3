// The plug-in's settings: one record of fourteen 16-bit fields, one global
// instance. It carries the last confirmed dialog choice from one invocation to
// the next and lives only as long as the host process.
#ifndef TEMPO_SETTINGS_H
#define TEMPO_SETTINGS_H

#include <cstddef>
#include <cstdint>

#include "tempo/beat_units.h"

// What follows the region (afterRegion): where the closing tempo record goes
// and which tempo it carries.
enum AfterRegion : std::int16_t {
  kAfterStopOnLastUnit = 0,  // the stop tempo on the region's last unit
  kAfterStopAfter = 1,       // the stop tempo just after the region
  kAfterStartAfter = 2,      // back to the start tempo just after the region
};
constexpr int kAfterRegionCount = 3;

extern "C" {

struct structUserPrefs {
  std::int16_t startUnit;      // BeatUnit of the start tempo, 0..4 (256..4096 EDU)
  std::int16_t startModifier;  // BeatModifier: plain or dotted (divided is never stored by the dialog)
  std::int16_t startBpm;       // beats per minute, 20..600
  std::int16_t startAux;       // read by nothing
  std::int16_t stopUnit;
  std::int16_t stopModifier;
  std::int16_t stopBpm;
  std::int16_t stopAux;      // read by nothing
  std::int16_t afterRegion;  // AfterRegion
  std::int16_t spare1;
  std::int16_t spare2;
  std::int16_t hasTempoData;  // the current region holds tempo records: the dialog offers Remove
  std::int16_t dialogLeft;    // remembered dialog position; -32768 means none
  std::int16_t dialogTop;
};

// The one settings record. Zero when the plug-in is loaded; the host's
// initialisation fills in the defaults.
extern structUserPrefs UserPrefs;

// Writes the defaults into every field except hasTempoData. Null is ignored.
void QKTM_REG_SetDefaults(structUserPrefs* prefs);
// The defaults, then the preference store's read (which keeps what is there).
void QKTM_REG_LoadSettings(structUserPrefs* prefs);
// The preference store's write (which stores nothing).
void QKTM_REG_SaveSettings(structUserPrefs* prefs);
}

// What the preference store calls carry: the whole record, its signature and version.
constexpr int kSettingsRecordSize = 28;
constexpr unsigned int kSettingsSignature = 0x514B544Du;  // 'QKTM'
constexpr int kSettingsVersion = 20001;
constexpr const char kSettingsName[] = "ZI Rudid Preferences";
constexpr std::int16_t kNoDialogPosition = -32768;

static_assert(sizeof(structUserPrefs) == kSettingsRecordSize);
static_assert(offsetof(structUserPrefs, startUnit) == 0);
static_assert(offsetof(structUserPrefs, startModifier) == 2);
static_assert(offsetof(structUserPrefs, startBpm) == 4);
static_assert(offsetof(structUserPrefs, startAux) == 6);
static_assert(offsetof(structUserPrefs, stopUnit) == 8);
static_assert(offsetof(structUserPrefs, stopModifier) == 10);
static_assert(offsetof(structUserPrefs, stopBpm) == 12);
static_assert(offsetof(structUserPrefs, stopAux) == 14);
static_assert(offsetof(structUserPrefs, afterRegion) == 16);
static_assert(offsetof(structUserPrefs, spare1) == 18);
static_assert(offsetof(structUserPrefs, spare2) == 20);
static_assert(offsetof(structUserPrefs, hasTempoData) == 22);
static_assert(offsetof(structUserPrefs, dialogLeft) == 24);
static_assert(offsetof(structUserPrefs, dialogTop) == 26);

#endif  // TEMPO_SETTINGS_H
