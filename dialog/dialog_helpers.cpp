#include "dialog/dialog_helpers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "frame/host/fx_functions.h"
#include "glue/window_glue.h"
#include "strings/var_string.h"

namespace {

// The low 16 bits of a glue coordinate, as the dialog position keeps them.
short Low16(std::int32_t value) { return static_cast<short>(static_cast<std::uint16_t>(value)); }

constexpr std::size_t kPascalMaxLength = 255;

}  // namespace

int qkitoa(int value, char* dest, int) {
  if (dest == nullptr) return 0;
  char digits[12];  // sign and ten digits of the widest int
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  const auto count = static_cast<std::size_t>(result.ptr - digits);
  std::memcpy(dest, digits, count);
  dest[count] = '\0';
  return static_cast<int>(count);
}

void QKFX_SetUpDownCtrlRange(OpaqueCocoaWindow*, short, short, short) {}

void QKFX_ShowControl(OpaqueCocoaWindow* dialog, short id, short show) {
  FX_ShowHideDlgItem(dialog, id, show, PDK_INTERFACE_VERSION);
}

unsigned short QKFX_MessageBox(OpaqueCocoaWindow*, const char* text, const char*, unsigned short style) {
  return static_cast<unsigned short>(FX_AlertMessage(nullptr, style, 0, text, PDK_INTERFACE_VERSION));
}

void QKFX_UpDownEVPUPressed(OpaqueCocoaWindow* dialog, short id, double step, double lower, double upper,
                            short mode) {
  double value = 0.0;  // what a host without the function leaves
  FX_GetDlgItemUser(dialog, id, mode, &value, PDK_INTERFACE_VERSION);
  value = std::max(lower, std::min(upper, value + step));
  FX_SetDlgItemUser(dialog, id, mode, value, PDK_INTERFACE_VERSION);
}

void QKFX_SetDlgItemUser(OpaqueCocoaWindow* dialog, short id, short mode, double value) {
  FX_SetDlgItemUser(dialog, id, mode, value, PDK_INTERFACE_VERSION);
}

void QKFX_StoreDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top) {
  GlueRect rect{};
  CocoaGlue_GetWindowRect(dialog, &rect);
  if (left != nullptr) *left = Low16(rect.left);
  if (top != nullptr) *top = Low16(rect.top);
}

void QKFX_SetDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top) {
  if (left == nullptr || top == nullptr) return;
  CocoaGlue_SetWindowPos(dialog, *top, *left);
}

void FTX_GetDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top) {
  QKFX_StoreDlgPos(dialog, left, top);
}

void FTX_SetDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top) { QKFX_SetDlgPos(dialog, left, top); }

void FTX_SetFinaleInFocus(short) {}

void FTX_SetWindowTitle(OpaqueCocoaWindow* dialog, const char* title) {
  if (title == nullptr) return;
  // The temporary goes away on every path, exceptions included.
  const FinPIVarStringUtf16 units(title, 0);
  CocoaGlue_SetWindowTitle(dialog, units.GetString());
}

void QKFXMAC_CopyCStringToPascal(const char* src, unsigned char* dest) {
  if (dest == nullptr) return;
  if (src == nullptr) {
    dest[0] = 0;
    return;
  }
  const std::size_t length = strnlen(src, kPascalMaxLength);
  // memmove: converting in place moves each character one byte up, onto the
  // byte after it, which a forward copy would overwrite before reading.
  std::memmove(dest + 1, src, length);
  dest[0] = static_cast<unsigned char>(length);
}
