// The lookup of translated words. On this platform there are no translation
// tables in the host: a word looked up by identifier is the empty text, and a
// caller's own table answers with its first text.
#ifndef TOOLBOX_TRANSLATION_H
#define TOOLBOX_TRANSLATION_H

// The identifier of a word, and a language.
typedef int FTX_WORDIDS;
typedef int FTX_LANGUAGE;

// One entry of a caller's translation table.
struct FTX_TRANSLATIONRECORD {
  const char* text;
};

extern "C" {
// Always the empty 8-bit text; nothing is written through out.
const char* FTX_TranslateID(FTX_WORDIDS word, short variant, FTX_LANGUAGE language, short* out);
// The text of the table's first record, whatever is asked for (the empty
// text for a null table); nothing is written through out.
const char* FTX_TranslateFromTable(const FTX_TRANSLATIONRECORD* table, short variant, const char* key,
                                   FTX_LANGUAGE language, short* out);
}

#endif  // TOOLBOX_TRANSLATION_H
