// Document-wide options the toolbox reads: the unit style, whether an
// extracted part is shown, whether collisions are avoided; and the helper
// that sets or clears bits of a 16-bit flags word.
#ifndef TOOLBOX_DOCUMENT_OPTIONS_H
#define TOOLBOX_DOCUMENT_OPTIONS_H

extern "C" {
// The unit code of the unit preferences; 1 when they cannot be loaded or the
// code is 5.
short QKGEN_GetCurrentUnitStyle(void);
// Whether the part extraction option shows an extracted part.
bool QKGEN_ExtractedPartSelected(void);
// The same question, under the name the layout code asks it by.
bool FTX_ExtractedPartIsUsed(void);
// Whether the collision option asks to avoid collisions.
bool QKGEN_AvoidCollisionSelected(void);
// Sets the mask's bits in *flags when set is non-zero, else clears them.
void QKGEN_ChangeF16Bit(unsigned short* flags, unsigned short mask, short set);
}

#endif  // TOOLBOX_DOCUMENT_OPTIONS_H
