/*
 * Stands in for translation: every lookup returns static text and writes nothing through out.
 */
#include "toolbox/translation.h"

namespace {
// Has static storage, so the returned pointer stays valid for the whole program.
const char kEmpty[] = "";
}

const char* FTX_TranslateID(FTX_WORDIDS, short, FTX_LANGUAGE, short*) { return kEmpty; }

const char* FTX_TranslateFromTable(const FTX_TRANSLATIONRECORD* table, short, const char*, FTX_LANGUAGE,
                                   short*) {
  return table != nullptr ? table[0].text : kEmpty;
}
