#include "strings/var_string.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "strings/uni_string_util.h"

namespace {

const unsigned short kEmptyUtf16[1] = {0};
const char kEmpty8[1] = {0};

// SetSize always moves the text to a new buffer and frees the old one, so a
// text that lies inside the held buffer must be saved before resizing.
bool LiesIn(const void* text, const void* buffer, unsigned long bytes) {
  const auto t = reinterpret_cast<std::uintptr_t>(text);
  const auto b = reinterpret_cast<std::uintptr_t>(buffer);
  return buffer != nullptr && t >= b && t - b < bytes;
}

}  // namespace

FinPIVarStringUtf16::FinPIVarStringUtf16(const char* text, short flag) {
  // One unit per byte plus the terminator always holds the conversion. Array
  // new refuses a count whose byte size overflows, as an allocation failure.
  const std::size_t units = std::strlen(text) + 1;
  const std::unique_ptr<unsigned short[]> temporary(new unsigned short[units]);
  FinPIUniStringUtil::UniChar_Utf16encode(temporary.get(), text, units, flag);
  SetString(temporary.get());
}

FinPIVarStringUtf16::~FinPIVarStringUtf16() = default;

unsigned short* FinPIVarStringUtf16::SetString(const unsigned short* text) {
  if (text == nullptr) {
    SetSize(0);
    return nullptr;
  }
  const unsigned long units = FinPIUniStringUtil::UniChar_strlen(text);
  std::unique_ptr<unsigned short[]> saved;
  if (LiesIn(text, data, size)) {
    saved.reset(new unsigned short[units + 1]);
    text = FinPIUniStringUtil::UniChar_strcpy(saved.get(), text);
  }
  SetSize(2 * (units + 1));
  return FinPIUniStringUtil::UniChar_strcpy(data, text);
}

const unsigned short* FinPIVarStringUtf16::GetString() const { return data != nullptr ? data : kEmptyUtf16; }

FinPIVarString::FinPIVarString(const unsigned short* text, short flag) {
  // Four bytes per unit and the terminator: no unit takes more than three in
  // UTF-8 or one in Mac OS Roman, so room never makes the conversion fail.
  const unsigned long units = FinPIUniStringUtil::UniChar_strlen(text);
  if (units > (static_cast<unsigned long>(-1) - 1) / 4) throw std::bad_array_new_length();
  const unsigned long bytes = 4 * units + 1;
  const std::unique_ptr<char[]> temporary(new char[bytes]);
  if (flag != 0) {
    FinPIUniStringUtil::UniChar_Nativeencode(temporary.get(), text, bytes);
  } else {
    FinPIUniStringUtil::UniChar_Utf8encode(temporary.get(), text, bytes);
  }
  SetString(temporary.get());
}

FinPIVarString::~FinPIVarString() = default;

char* FinPIVarString::SetString(const char* text) {
  if (text == nullptr) {
    SetSize(0);
    return nullptr;
  }
  const std::size_t bytes = std::strlen(text) + 1;
  std::unique_ptr<char[]> saved;
  if (LiesIn(text, data, size)) {
    saved.reset(new char[bytes]);
    std::memcpy(saved.get(), text, bytes);
    text = saved.get();
  }
  SetSize(bytes);
  std::memcpy(data, text, bytes);
  return data;
}

const char* FinPIVarString::GetString() const { return data != nullptr ? data : kEmpty8; }
