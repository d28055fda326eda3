// How the host's traces, messages and files read a record's tag and show its
// bytes (its tag and key in a trace: fxhost/host_call_text.h).
#ifndef FXHOST_RECORD_TEXT_H
#define FXHOST_RECORD_TEXT_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "frame/host/fx_types.h"
#include "fxhost/fxhost_export.h"
#include "fxhost/result.h"

namespace fxhost {

// The tag a text spells: exactly four printable characters ("otOA") are its
// characters, first in the most significant byte; "0x" and one to eight hex
// digits its number.
FXHOST_API Result<std::uint32_t> ParseTag(std::string_view text);
// A short record as its 16-bit words, "[1 2 3 4 5 6]"; a longer or odd-sized
// one as its size, "(252 bytes)".
FXHOST_API std::string RecordBytesText(std::span<const std::uint8_t> bytes);

}  // namespace fxhost

#endif  // FXHOST_RECORD_TEXT_H
