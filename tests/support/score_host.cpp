/*
 * Supplies the pieces the tempo tests share. Region builds a region from four values. AllRecords
 * flattens every tempo record, owner by owner. ScoreTest makes its own document_ the host's
 * current document for one test. SetUp pushes an autorelease pool and resets the host call trace
 * and count. TearDown pops the pool before it unsets the document. UseScore rebuilds the score in
 * place and inserts the given records.
 */
#include "tests/support/score_host.h"

#include "fxhost/host/host_state.h"
#include "platform/autorelease_pool.h"

namespace tempotest {

EREGION Region(int startMeasure, std::int32_t startPosition, int endMeasure, std::int32_t endPosition) {
  EREGION region{};
  // Measures are narrowed to 16 bits here.
  region.startMeasure = static_cast<std::int16_t>(startMeasure);
  region.startPosition = startPosition;
  region.endMeasure = static_cast<std::int16_t>(endMeasure);
  region.endPosition = endPosition;
  return region;
}

std::vector<Rec> AllRecords(const fxhost::Document& document) {
  std::vector<Rec> records;
  for (std::uint16_t owner : document.TempoOwners()) {
    for (const EDTTempo& r : document.TempoRecords(owner)) {
      records.push_back(Rec{owner, r.position, r.realTempo, r.base});
    }
  }
  return records;
}

void ScoreTest::SetUp() {
  pool_ = FXPlatform_AutoreleasePoolPush();
  fxhost::SetCurrentDocument(&document_);
  fxhost::SetHostCallTrace(false);
  fxhost::ClearHostCallTrace();
  fxhost::ResetHostCallCount();
}

void ScoreTest::TearDown() {
  FXPlatform_AutoreleasePoolPop(pool_);
  fxhost::SetCurrentDocument(nullptr);
  fxhost::SetHostCallTrace(false);
  fxhost::ClearHostCallTrace();
}

void ScoreTest::UseScore(const std::vector<std::int32_t>& durations, const std::vector<Rec>& records) {
  // Assigning into document_ keeps it the same object, so the host's current-document pointer set
  // in SetUp stays valid.
  document_ = fxhost::Document(durations);
  for (const Rec& r : records) {
    // Index -1 appends to the measure. A failed insert ends only UseScore, not the test that
    // called it.
    ASSERT_GE(document_.InsertTempoRecord(static_cast<std::uint16_t>(r.measure), -1,
                                          EDTTempo{r.position, r.tempo, r.base}),
              0);
  }
}

}  // namespace tempotest
