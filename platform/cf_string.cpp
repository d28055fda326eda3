/*
 * Builds immutable UTF-16 string objects and byte-block data objects on the shared Object base,
 * and converts between them with the text codecs. Every creating path except the no-copy one ends
 * in Adopt, which hands a freshly decoded or copied unit buffer to a new FXCFString. The no-copy
 * path points the string at the caller's buffer instead. External representations are encoded into
 * a worst-case-sized byte buffer and handed to MakeData with the count the codec actually wrote.
 * Null or malformed input yields null objects, zero lengths or no copy.
 */
#include "platform/cf_string.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/cf_object.h"
#include "platform/text_codecs.h"

// An immutable run of UTF-16 units. The units are either the string's own
// copy or, for the no-copy constructor, the caller's buffer; release says how
// (and whether) the units go away with the string.
struct FXCFString : fxplatform::Object {
  using Release = void (*)(const UniChar*);

  // release may be null, and then destruction leaves the units alone; the no-copy path with
  // kCFAllocatorNull relies on that.
  FXCFString(const UniChar* units, CFIndex count, Release release)
      : chars(units), length(count), release_(release) {}
  ~FXCFString() override {
    if (release_ != nullptr) release_(chars);
  }

  const UniChar* const chars;
  const CFIndex length;

 private:
  const Release release_;
};

// Byte block of an external representation; the unique_ptr frees the bytes when the last release
// deletes the object.
struct FXCFData : fxplatform::Object {
  FXCFData(std::unique_ptr<std::uint8_t[]> content, CFIndex count)
      : bytes(std::move(content)), length(count) {}

  const std::unique_ptr<std::uint8_t[]> bytes;
  const CFIndex length;
};

namespace {

// Pairs with new[] in Adopt, while FreeAdoptedBuffer pairs with the malloc that the no-copy
// contract asks of callers.
void DeleteOwnCopy(const UniChar* units) { delete[] units; }
void FreeAdoptedBuffer(const UniChar* units) { std::free(const_cast<UniChar*>(units)); }

CFStringRef Adopt(std::unique_ptr<UniChar[]> units, std::size_t count) {
  // If constructing the string throws, the unique_ptr still owns and frees the units; only once
  // the string exists are they handed over.
  auto* string = new FXCFString(units.get(), static_cast<CFIndex>(count), &DeleteOwnCopy);
  units.release();  // the string owns the units from here on
  return string;
}

// Decoding may leave part of the buffer unused (multi-byte UTF-8 yields fewer
// units than bytes). The strings here are short-lived, so the slack is kept
// rather than paying for a second allocation and copy.
CFStringRef CreateFromBytes(const std::uint8_t* bytes, std::size_t numBytes, CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingUTF8: {
      // No UTF-8 input yields more units than bytes (a four-byte sequence gives two units), so
      // numBytes units always suffice.
      std::unique_ptr<UniChar[]> units(new UniChar[numBytes]);
      const fxplatform::CodecResult r = fxplatform::DecodeUtf8(bytes, numBytes, units.get());
      if (r.status != fxplatform::CodecStatus::kOk) return nullptr;
      return Adopt(std::move(units), r.written);
    }
    case kCFStringEncodingMacRoman: {
      std::unique_ptr<UniChar[]> units(new UniChar[numBytes]);
      fxplatform::DecodeMacRoman(bytes, numBytes, units.get());
      return Adopt(std::move(units), numBytes);
    }
    case kCFStringEncodingUTF16LE: {
      if (numBytes % 2 != 0) return nullptr;  // half a unit is not text
      const std::size_t count = numBytes / 2;
      std::unique_ptr<UniChar[]> units(new UniChar[count]);
      for (std::size_t i = 0; i < count; ++i) {
        // Low byte first: bytes 0x41 0x00 become unit 0x0041.
        units[i] = static_cast<UniChar>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      }
      return Adopt(std::move(units), count);
    }
    default: return nullptr;
  }
}

CFDataRef MakeData(std::unique_ptr<std::uint8_t[]> bytes, std::size_t length) {
  return new FXCFData(std::move(bytes), static_cast<CFIndex>(length));
}

}  // namespace

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
  if (text == nullptr) return nullptr;
  // Zero-terminated text has no room for UTF-16's zero bytes.
  if (encoding != kCFStringEncodingUTF8 && encoding != kCFStringEncodingMacRoman) return nullptr;
  return CreateFromBytes(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text), encoding);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const std::uint8_t* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean) {
  // A null pointer is accepted only with zero bytes, giving an empty string in a known encoding.
  if (numBytes < 0 || (bytes == nullptr && numBytes > 0)) return nullptr;
  return CreateFromBytes(bytes, static_cast<std::size_t>(numBytes), encoding);
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (chars == nullptr && numChars > 0)) return nullptr;
  const auto count = static_cast<std::size_t>(numChars);
  std::unique_ptr<UniChar[]> units(new UniChar[count]);
  // The copy is skipped for zero units because chars may then be null, and memcpy needs valid
  // pointers even for a zero size.
  if (count > 0) std::memcpy(units.get(), chars, count * sizeof(UniChar));
  return Adopt(std::move(units), count);
}

CFStringRef CFStringCreateWithCharactersNoCopy(CFAllocatorRef, const UniChar* chars, CFIndex numChars,
                                               CFAllocatorRef contentsDeallocator) {
  if (numChars < 0 || (chars == nullptr && numChars > 0)) return nullptr;
  // Any deallocator other than kCFAllocatorNull makes the string free the buffer with free(), and
  // that includes kCFAllocatorDefault, which is null.
  const FXCFString::Release release = contentsDeallocator == kCFAllocatorNull ? nullptr : &FreeAdoptedBuffer;
  return new FXCFString(chars, numChars, release);
}

CFIndex CFStringGetLength(CFStringRef string) { return string == nullptr ? 0 : string->length; }

UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index) {
  if (string == nullptr || index < 0 || index >= string->length) return 0;
  return string->chars[index];
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  // The bound is written as location > length - range.length so the sum cannot overflow. For a
  // string of 5 units, range {3,2} copies units 3 and 4, while {4,2} copies nothing.
  if (string == nullptr || range.location < 0 || range.length <= 0 ||
      range.location > string->length - range.length) {
    return;
  }
  std::memcpy(buffer, string->chars + range.location,
              static_cast<std::size_t>(range.length) * sizeof(UniChar));
}

CFDataRef CFStringCreateExternalRepresentation(CFAllocatorRef, CFStringRef string, CFStringEncoding encoding,
                                               std::uint8_t lossByte) {
  if (string == nullptr) return nullptr;
  const auto count = static_cast<std::size_t>(string->length);
  switch (encoding) {
    case kCFStringEncodingMacRoman: {
      // Mac OS Roman writes at most one byte per unit, and a lost surrogate pair writes one byte
      // for two units, so count bytes suffice.
      std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[count]);
      const fxplatform::CodecResult r =
          fxplatform::EncodeMacRoman(string->chars, count, bytes.get(), count, lossByte);
      if (r.status != fxplatform::CodecStatus::kOk) return nullptr;
      return MakeData(std::move(bytes), r.written);
    }
    case kCFStringEncodingUTF8: {
      // Three bytes per unit is the most any unit needs (a pair takes four for two).
      const std::size_t capacity = 3 * count;
      std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[capacity]);
      const fxplatform::CodecResult r =
          fxplatform::EncodeUtf8(string->chars, count, bytes.get(), capacity, lossByte);
      if (r.status != fxplatform::CodecStatus::kOk) return nullptr;
      return MakeData(std::move(bytes), r.written);
    }
    case kCFStringEncodingUTF16LE: {
      // Each unit becomes two bytes, low byte first: unit 0x20AC becomes 0xAC 0x20.
      std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[2 * count]);
      for (std::size_t i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(string->chars[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(string->chars[i] >> 8);
      }
      return MakeData(std::move(bytes), 2 * count);
    }
    default: return nullptr;
  }
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  if (string == nullptr || buffer == nullptr || bufferSize <= 0) return false;
  const auto count = static_cast<std::size_t>(string->length);
  const auto capacity = static_cast<std::size_t>(bufferSize - 1);  // the terminator's byte is kept back
  auto* out = reinterpret_cast<std::uint8_t*>(buffer);
  // Starts as a failure, so any encoding other than UTF-8 or Mac OS Roman returns false without
  // writing.
  fxplatform::CodecResult r{fxplatform::CodecStatus::kInvalid, 0};
  if (encoding == kCFStringEncodingUTF8) {
    r = fxplatform::EncodeUtf8(string->chars, count, out, capacity, 0);
  } else if (encoding == kCFStringEncodingMacRoman) {
    r = fxplatform::EncodeMacRoman(string->chars, count, out, capacity, 0);
  }
  if (r.status != fxplatform::CodecStatus::kOk) return false;
  // written is at most capacity, which is bufferSize - 1, so the terminator always fits.
  buffer[r.written] = '\0';
  return true;
}

const std::uint8_t* CFDataGetBytePtr(CFDataRef data) {
  static const std::uint8_t kNoBytes = 0;
  if (data == nullptr) return nullptr;
  // An empty block answers a pointer to a static byte rather than null, so callers can tell empty
  // data from no data.
  return data->length > 0 ? data->bytes.get() : &kNoBytes;
}

CFIndex CFDataGetLength(CFDataRef data) { return data == nullptr ? 0 : data->length; }
