// How the host's traces, messages and files write and read a record's tag and
// show its bytes (its key in a trace: fxhost/host/host_call_text.h).
#ifndef FXHOST_DOCUMENT_RECORD_TEXT_H
#define FXHOST_DOCUMENT_RECORD_TEXT_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "frame/host/fx_types.h"
#include "fxhost/base/export.h"
#include "fxhost/base/result.h"

namespace fxhost {

// The tag a text spells: exactly four printable characters ("otOA") are its
// characters, first in the most significant byte; "0x" and one to eight hex
// digits its number.
FXHOST_API Result<std::uint32_t> ParseTag(std::string_view text);
// The text of a tag, which ParseTag reads back: 'otAC' when all four
// characters are printable, else 0x6F744143.
FXHOST_API std::string TagText(unsigned int tag);
// A short record as its 16-bit words, "[1 2 3 4 5 6]"; a longer or odd-sized
// one as its size, "(252 bytes)".
FXHOST_API std::string RecordBytesText(std::span<const std::uint8_t> bytes);

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_RECORD_TEXT_H
