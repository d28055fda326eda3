/*
 * Keeps the state that the host functions share in file-scope variables behind plain setters and
 * getters. The trace lines and refused records live in vectors allocated on first use and never
 * deleted, so they stay valid during process exit. Nothing is locked.
 */
#include "fxhost/host/host_state.h"

#include <cstdarg>
#include <cstdio>

#include "frame/host/fx_types.h"

namespace fxhost {

namespace {
Document* gCurrentDocument = nullptr;
std::int32_t gHostVersion = PDK_INTERFACE_VERSION;
std::uint64_t gHostCalls = 0;
bool gTraceOn = false;
std::vector<std::string>& TraceLines() {
  static auto* lines = new std::vector<std::string>;
  return *lines;
}
std::vector<RefusedTempoRecord>& Refused() {
  static auto* refused = new std::vector<RefusedTempoRecord>;
  return *refused;
}
}  // namespace

void SetCurrentDocument(Document* document) { gCurrentDocument = document; }
Document* CurrentDocument() { return gCurrentDocument; }

void SetHostVersion(std::int32_t version) { gHostVersion = version; }
std::int32_t HostVersion() { return gHostVersion; }

std::uint64_t HostCallCount() { return gHostCalls; }
void ResetHostCallCount() { gHostCalls = 0; }
void CountHostCall() { ++gHostCalls; }

void SetHostCallTrace(bool on) { gTraceOn = on; }
bool HostCallTraceOn() { return gTraceOn; }
const std::vector<std::string>& HostCallTrace() { return TraceLines(); }
void ClearHostCallTrace() { TraceLines().clear(); }

const std::vector<RefusedTempoRecord>& RefusedTempoRecords() { return Refused(); }
void ClearRefusedTempoRecords() { Refused().clear(); }
void NoteRefusedTempoRecord(std::uint16_t owner, const EDTTempo& record) {
  Refused().push_back({owner, record});
}

// Formats twice, because a va_list can be read only once. A copy is used first with a null buffer
// to measure the length, then the text is written into a string one byte longer for the
// terminating null, which is trimmed off afterwards. A format that yields nothing or fails still
// adds an empty line, so each traced call gives one line.
void TraceHostCall(const char* format, ...) {
  if (!gTraceOn || format == nullptr) return;
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string line;
  if (length > 0) {
    line.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<std::size_t>(length));
  }
  va_end(args);
  TraceLines().push_back(std::move(line));
}

}  // namespace fxhost
