/*
 * Writes data record call arguments for the trace: a key as {owner, index}, a size pointer as its
 * value, and a buffer only as present or null.
 */
#include "fxhost/host/host_call_text.h"

#include <cstdio>

namespace fxhost {

std::string KeyText(const EDataKey* key) {
  if (key == nullptr) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "{%u, %d}", static_cast<unsigned>(key->owner), key->index);
  return text;
}

std::string SizeText(const int* size) { return size == nullptr ? "null" : std::to_string(*size); }

const char* PointerText(const void* pointer) { return pointer == nullptr ? "null" : "buffer"; }

}  // namespace fxhost
