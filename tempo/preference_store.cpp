/*
 * Both calls are empty: loads keep the record, saves store nothing.
 */
#include "tempo/preference_store.h"

void QKFXMAC_LoadPreferences(void*, int, unsigned int, int) {}

void QKFXMAC_SavePreferences(void*, int, unsigned int, int, const char*) {}
