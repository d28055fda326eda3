// Tempo tests run the plug-in's code through its real host function bindings
// against the simulated host's score document (tests/support binds them to
// libfxhost.so before the first test). This gives each test a fresh score.
#ifndef TESTS_TEMPO_SCORE_HOST_H
#define TESTS_TEMPO_SCORE_HOST_H

#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "frame/host/fx_types.h"
#include "fxhost/document/score_document.h"

namespace tempotest {

constexpr std::int32_t kToEnd = kRegionToMeasureEnd;

// One tempo record as the score holds it.
struct Rec {
  int measure;
  std::int32_t position;
  std::int32_t tempo;
  std::int32_t base = 1000;
  bool operator==(const Rec&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rec& r) {
  return out << "{" << r.measure << ", " << r.position << ", " << r.tempo << ", base " << r.base << "}";
}

EREGION Region(int startMeasure, std::int32_t startPosition, int endMeasure, std::int32_t endPosition);

// Every record of the document, by owner and then index.
std::vector<Rec> AllRecords(const fxhost::Document& document);

// A test with its own score as the host's current document, trace off and
// empty at the start and the end. The test runs in an autorelease pool of its
// own, drained at its end, as a host drains one after each call into a plug-in.
class ScoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the score; records given are created in order, each appended to its measure.
  void UseScore(const std::vector<std::int32_t>& durations, const std::vector<Rec>& records = {});

  fxhost::Document document_;

 private:
  void* pool_ = nullptr;
};

}  // namespace tempotest

#endif  // TESTS_TEMPO_SCORE_HOST_H
