// What the simulated host's functions share: the document they serve, and a
// record of the calls a plug-in makes into them.
//
// The host runs one plug-in call at a time on one thread, as the real host
// does; nothing here is locked.
#ifndef FXHOST_HOST_HOST_STATE_H
#define FXHOST_HOST_HOST_STATE_H

#include <cstdint>
#include <string>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/base/export.h"

namespace fxhost {

class Document;

// The document that the host functions serve. Not owned; null (the start)
// serves an empty score without a selection.
FXHOST_API void SetCurrentDocument(Document* document);
FXHOST_API Document* CurrentDocument();

// The version the host tells a plug-in it is (PDK_INTERFACE_VERSION at the
// start). Records whose form changed with the host's age are served by it.
FXHOST_API void SetHostVersion(std::int32_t version);
FXHOST_API std::int32_t HostVersion();

// Host calls made since the start or the last reset, traced or not: one per
// call of a host function, for counting a plug-in's calls cheaply.
FXHOST_API std::uint64_t HostCallCount();
FXHOST_API void ResetHostCallCount();
// Called by every host function first.
FXHOST_API void CountHostCall();

// The trace: one line of text per host call, in order, "name(arguments) -> result".
// Off at the start; while off, host functions neither format nor keep lines.
FXHOST_API void SetHostCallTrace(bool on);
FXHOST_API bool HostCallTraceOn();
FXHOST_API const std::vector<std::string>& HostCallTrace();
FXHOST_API void ClearHostCallTrace();
// Appends one line (printf format) when the trace is on. Host functions test
// HostCallTraceOn() first when their arguments are costly to describe.
FXHOST_API void TraceHostCall(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tempo records a plug-in asked the host to create and the host refused (an
// owner that is no measure, a measure already full), since the start or the
// last clear: the plug-in does not examine the host's answer, so the host
// keeps them for its user.
struct RefusedTempoRecord {
  std::uint16_t owner = 0;
  EDTTempo record{};
};
FXHOST_API const std::vector<RefusedTempoRecord>& RefusedTempoRecords();
FXHOST_API void ClearRefusedTempoRecords();
FXHOST_API void NoteRefusedTempoRecord(std::uint16_t owner, const EDTTempo& record);

}  // namespace fxhost

#endif  // FXHOST_HOST_HOST_STATE_H
