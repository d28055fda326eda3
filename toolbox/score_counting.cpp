#include "toolbox/score_counting.h"

#include <cstdint>
#include <cstdlib>

#include "frame/host/fx_functions.h"
#include "frame/host/fx_score_records.h"
#include "toolbox/record_access.h"

namespace {

using fxtoolbox::kLastRecordNumber;
using fxtoolbox::LoadRecord;

// What FTX_CountItems counts for each kind, and how far its search steps.
struct CountedKind {
  std::uint32_t tag;
  int size;
  int step;
};
constexpr CountedKind kKinds[] = {
    {0, 0, 0},                                // no kind 0
    {ot_MEASURESPEC, 30, 10},                 // 1 measures
    {ot_INSTRUMENTUSED, 24, 3},               // 2 entries of instrument list 0
    {ot_STAFFSYSTEMSPEC, 28, 4},              // 3 staff systems
    {ot_PAGESPEC, 22, 2},                     // 4 pages
    {FX_FOURCC('S', 'O', 'D', 'T'), 38, 10},  // 5, searched with a buffer
    {0x4F03444F, 34, 10},                     // 6
    {0x4F044958, 60, 10},                     // 7
};
constexpr short kFirstKind = 1;
constexpr short kLastKind = 7;
constexpr short kListEntriesKind = 2;
constexpr short kBufferedKind = 5;
constexpr int kBufferedKindBufferSize = 2000;

// The counts of the cached kinds (1, 3 to 7) as last searched; 0, which is
// never a valid count, until then.
short gCachedCounts[kLastKind + 1] = {};

// Owners are numbered from 1 ({n, 0}); the entries of list 0 from index 0 ({0, n}).
enum class Numbering { kOwners, kIndexes };

bool Exists(const CountedKind& kind, Numbering numbering, int n, void* buffer) {
  if (n > kLastRecordNumber) return false;  // a number no host can hold
  return numbering == Numbering::kOwners ? LoadRecord(kind.tag, n, 0, buffer, kind.size)
                                         : LoadRecord(kind.tag, 0, n, buffer, kind.size);
}

// Steps through the numbers by the kind's step while records exist, then
// one by one from the last found up to the first step that failed. The
// result is the highest existing owner, or the number of indexes.
short SteppedSearch(const CountedKind& kind, Numbering numbering, void* buffer) {
  const int start = numbering == Numbering::kOwners ? 1 : 0;
  if (!Exists(kind, numbering, start, buffer)) return 0;
  int n = start;
  while (Exists(kind, numbering, n + kind.step, buffer)) n += kind.step;
  const int failed = n + kind.step;
  for (int m = n + 1; m <= failed; ++m) {
    if (!Exists(kind, numbering, m, buffer)) {
      const int count = numbering == Numbering::kOwners ? m - 1 : m;
      return static_cast<short>(count > kLastRecordNumber ? kLastRecordNumber : count);
    }
  }
  return 0;  // the score changed under the search
}

}  // namespace

short QKGEN_CountNoOfLinearItems(unsigned int tag, int size) {
  // The host may change the byte count; it is set once, as the host expects.
  int count = 0;
  EDataKey key{};
  for (int n = 1; n <= kLastRecordNumber; ++n) {
    key = fxtoolbox::Key(n, 0);
    if (FX_LoadEData(tag, &key, nullptr, &size, PDK_INTERFACE_VERSION) == 0) break;
    ++count;
  }
  return static_cast<short>(count);
}

short QKGEN_CalcNoOfMeasures(void) { return QKGEN_CountNoOfLinearItems(ot_MEASURESPEC, 30); }
short QKGEN_CountNoOfStaffSystems(void) { return QKGEN_CountNoOfLinearItems(ot_STAFFSYSTEMSPEC, 28); }
short QKGEN_CountNoOfPages(void) { return QKGEN_CountNoOfLinearItems(ot_PAGESPEC, 22); }
short QKGEN_CountNoOfStaves(void) {
  return QKGEN_CountNoOfLinearItems(ot_STAFFSPEC, static_cast<int>(sizeof(EDTStaffSpec)));
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): the plug-in kit's own name
bool _CheckStoredCounter(short stored, unsigned int tag, int size, void* buffer) {
  if (!LoadRecord(tag, stored, 0, buffer, size)) return false;
  return !LoadRecord(tag, stored + 1, 0, buffer, size);
}

short FTX_CountItems(short kind) {
  if (kind < kFirstKind || kind > kLastKind) return -1;
  const CountedKind& counted = kKinds[kind];
  if (kind == kListEntriesKind) return SteppedSearch(counted, Numbering::kIndexes, nullptr);
  // The host copies this kind's records into the buffer; without memory the
  // loads only ask whether the records exist, which is all the count needs.
  void* buffer = kind == kBufferedKind ? std::calloc(1, kBufferedKindBufferSize) : nullptr;
  short& cached = gCachedCounts[kind];
  if (!_CheckStoredCounter(cached, counted.tag, counted.size, buffer)) {
    cached = SteppedSearch(counted, Numbering::kOwners, buffer);
  }
  std::free(buffer);
  return cached;
}
