/*
 * Formats host-call arguments for traces: tags as four quoted characters or as hex, keys as
 * {owner, index}, and sizes and pointers as their value or null.
 */
#include "fxhost/host_call_text.h"

#include <cstdio>

namespace fxhost {

std::string TagText(unsigned int tag) {
  char text[16];
  // Bytes are taken from most to least significant, so the characters read in the tag's written
  // order.
  const char c[4] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                     static_cast<char>(tag)};
  bool printable = true;
  // The quoted form is used only when all four bytes are printable ASCII; otherwise hex. Sixteen
  // bytes fit either form.
  for (char ch : c) printable = printable && ch >= 0x20 && ch < 0x7F;
  if (printable) {
    std::snprintf(text, sizeof text, "'%c%c%c%c'", c[0], c[1], c[2], c[3]);
  } else {
    std::snprintf(text, sizeof text, "0x%08X", tag);
  }
  return text;
}

std::string KeyText(const EDataKey* key) {
  if (key == nullptr) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "{%u, %d}", static_cast<unsigned>(key->owner), key->index);
  return text;
}

std::string SizeText(const int* size) { return size == nullptr ? "null" : std::to_string(*size); }

const char* PointerText(const void* pointer) { return pointer == nullptr ? "null" : "buffer"; }

}  // namespace fxhost
