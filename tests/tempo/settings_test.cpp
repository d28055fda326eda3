/*
 * Tests for the plug-in's settings record UserPrefs. The record is all zeros at load, and
 * QKTM_REG_SetDefaults fills every field except hasTempoData. QKTM_REG_LoadSettings always
 * restores the defaults, QKTM_REG_SaveSettings keeps nothing, and the preference store leaves a
 * record untouched. Filled and SameBytes work on raw bytes so the whole record, padding included,
 * is compared.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "tempo/preference_store.h"
#include "tempo/settings.h"

namespace {

structUserPrefs Filled(std::int16_t value) {
  structUserPrefs prefs;
  // Fourteen 16-bit values are copied over the record, so every byte gets a known pattern before a
  // call.
  std::int16_t fields[14];
  for (auto& f : fields) f = value;
  std::memcpy(&prefs, fields, sizeof prefs);
  return prefs;
}

// A byte comparison also catches differences in padding, which is why records are built with
// Filled.
bool SameBytes(const structUserPrefs& a, const structUserPrefs& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each test runs in a process of its own under ctest, so this sees the record
// as the plug-in is loaded.
TEST(Settings, RecordIsZeroBeforeInitialisation) { EXPECT_TRUE(SameBytes(UserPrefs, Filled(0))); }

TEST(Settings, DefaultsFillEveryFieldButHasTempoData) {
  // The 0x7777 fill shows which fields SetDefaults writes and which it leaves alone.
  structUserPrefs prefs = Filled(0x7777);
  QKTM_REG_SetDefaults(&prefs);
  EXPECT_EQ(prefs.startUnit, 2);  // quarter
  EXPECT_EQ(prefs.startModifier, 0);
  EXPECT_EQ(prefs.startBpm, 100);
  EXPECT_EQ(prefs.startAux, 3);
  EXPECT_EQ(prefs.stopUnit, 2);
  EXPECT_EQ(prefs.stopModifier, 0);
  EXPECT_EQ(prefs.stopBpm, 100);
  EXPECT_EQ(prefs.stopAux, 3);
  EXPECT_EQ(prefs.afterRegion, 1);  // stop tempo after the region
  EXPECT_EQ(prefs.spare1, 0);
  EXPECT_EQ(prefs.spare2, 0);
  // hasTempoData is left for QKTM_PrepareForDialog to set.
  EXPECT_EQ(prefs.hasTempoData, 0x7777);  // left alone
  EXPECT_EQ(prefs.dialogLeft, -32768);
  EXPECT_EQ(prefs.dialogTop, -32768);
}

TEST(Settings, LoadGivesDefaultsAgainAfterChangesAndSaveStoresNothing) {
  QKTM_REG_LoadSettings(&UserPrefs);
  structUserPrefs defaults = Filled(0);
  QKTM_REG_SetDefaults(&defaults);
  EXPECT_TRUE(SameBytes(UserPrefs, defaults));

  // A confirmed dialog and a moved window, then the host quits and starts again.
  UserPrefs.startBpm = 60;
  UserPrefs.stopUnit = 4;
  UserPrefs.afterRegion = 2;
  UserPrefs.dialogLeft = 200;
  const structUserPrefs confirmed = UserPrefs;
  // Saving leaves the in-memory record unchanged, but the next load brings back the defaults
  // anyway.
  QKTM_REG_SaveSettings(&UserPrefs);
  EXPECT_TRUE(SameBytes(UserPrefs, confirmed));
  QKTM_REG_LoadSettings(&UserPrefs);
  EXPECT_TRUE(SameBytes(UserPrefs, defaults));
}

TEST(Settings, PreferenceStoreKeepsTheRecordAsItIs) {
  structUserPrefs prefs = Filled(0x1234);
  const structUserPrefs before = prefs;
  // Both calls see the 0x1234 pattern and leave it intact.
  QKFXMAC_LoadPreferences(&prefs, kSettingsRecordSize, kSettingsSignature, kSettingsVersion);
  QKFXMAC_SavePreferences(&prefs, kSettingsRecordSize, kSettingsSignature, kSettingsVersion, kSettingsName);
  EXPECT_TRUE(SameBytes(prefs, before));
  EXPECT_EQ(kSettingsSignature, static_cast<unsigned>('Q' << 24 | 'K' << 16 | 'T' << 8 | 'M'));
}

// No expectations: the test passes as long as none of the calls crashes on a null record.
TEST(Settings, NullRecordIsIgnored) {
  QKTM_REG_SetDefaults(nullptr);
  QKTM_REG_LoadSettings(nullptr);
  QKTM_REG_SaveSettings(nullptr);
}

}  // namespace
