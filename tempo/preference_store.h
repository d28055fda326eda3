// The preference store. Settings are meant to last only as long as the host
// process, so the store accepts the calls and keeps nothing: a load leaves the
// record as it is, a save writes nowhere.
#ifndef TEMPO_PREFERENCE_STORE_H
#define TEMPO_PREFERENCE_STORE_H

extern "C" {
void QKFXMAC_LoadPreferences(void* record, int size, unsigned int signature, int version);
void QKFXMAC_SavePreferences(void* record, int size, unsigned int signature, int version, const char* name);
}

#endif  // TEMPO_PREFERENCE_STORE_H
