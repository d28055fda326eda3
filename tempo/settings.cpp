#include "tempo/settings.h"

#include "tempo/preference_store.h"

structUserPrefs UserPrefs;

namespace {
// Start unit, modifier, count, aux, then the same four for the stop tempo:
// a quarter note at 100 for both.
constexpr std::int16_t kTempoDefaults[8] = {kBeatQuarter, kBeatPlain, 100, 3,
                                            kBeatQuarter, kBeatPlain, 100, 3};
constexpr std::int16_t kDefaultAfterRegion = kAfterStopAfter;
}  // namespace

void QKTM_REG_SetDefaults(structUserPrefs* prefs) {
  if (prefs == nullptr) return;
  prefs->startUnit = kTempoDefaults[0];
  prefs->startModifier = kTempoDefaults[1];
  prefs->startBpm = kTempoDefaults[2];
  prefs->startAux = kTempoDefaults[3];
  prefs->stopUnit = kTempoDefaults[4];
  prefs->stopModifier = kTempoDefaults[5];
  prefs->stopBpm = kTempoDefaults[6];
  prefs->stopAux = kTempoDefaults[7];
  prefs->afterRegion = kDefaultAfterRegion;
  prefs->spare1 = 0;
  prefs->spare2 = 0;
  // hasTempoData belongs to the current invocation, not to the defaults.
  prefs->dialogLeft = kNoDialogPosition;
  prefs->dialogTop = kNoDialogPosition;
}

void QKTM_REG_LoadSettings(structUserPrefs* prefs) {
  QKTM_REG_SetDefaults(prefs);
  QKFXMAC_LoadPreferences(prefs, kSettingsRecordSize, kSettingsSignature, kSettingsVersion);
}

void QKTM_REG_SaveSettings(structUserPrefs* prefs) {
  QKFXMAC_SavePreferences(prefs, kSettingsRecordSize, kSettingsSignature, kSettingsVersion, kSettingsName);
}
