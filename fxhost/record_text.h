// How the host's traces and messages show a record's bytes (its tag and key:
// fxhost/host_call_text.h).
#ifndef FXHOST_RECORD_TEXT_H
#define FXHOST_RECORD_TEXT_H

#include <cstdint>
#include <span>
#include <string>

#include "fxhost/fxhost_export.h"

namespace fxhost {

// A short record as its 16-bit words, "[1 2 3 4 5 6]"; a longer or odd-sized
// one as its size, "(252 bytes)".
FXHOST_API std::string RecordBytesText(std::span<const std::uint8_t> bytes);

}  // namespace fxhost

#endif  // FXHOST_RECORD_TEXT_H
