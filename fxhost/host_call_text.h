// How the host's call trace writes the arguments of data record calls: a tag
// as its four characters (or in hex), a key as {owner, index}, a size and a
// buffer; tests read the trace by the same words.
#ifndef FXHOST_HOST_CALL_TEXT_H
#define FXHOST_HOST_CALL_TEXT_H

#include <string>

#include "frame/host/fx_types.h"
#include "fxhost/fxhost_export.h"

namespace fxhost {

// 'otAC' when all four characters are printable, else 0x6F744143.
FXHOST_API std::string TagText(unsigned int tag);
// {owner, index}, or null.
FXHOST_API std::string KeyText(const EDataKey* key);
// The number a size pointer holds, or null.
FXHOST_API std::string SizeText(const int* size);
// "buffer" or "null".
FXHOST_API const char* PointerText(const void* pointer);

}  // namespace fxhost

#endif  // FXHOST_HOST_CALL_TEXT_H
