/*
 * Shared support for the tempo tests. A global gtest environment registers the process as the host
 * bundle, initialises the plug-in's globals, and checks that the plug-in calls its own bindings
 * rather than libfxhost.so's functions. Region builds an EREGION and AllRecords flattens a
 * document into Rec values. ScoreTest makes its document_ the host's current document for each
 * test, and UseScore rebuilds that document in place.
 */
#include "tests/tempo/score_host.h"

#include <dlfcn.h>

#include "frame/finalepdk/bundle_binding.h"
#include "frame/host/fx_functions.h"
#include "fxhost/host_registration.h"
#include "fxhost/host_state.h"

namespace tempotest {

namespace {

class BindToScoreHost : public ::testing::Environment {
 public:
  void SetUp() override {
    // Registration comes before InitializeGlobals; if either fails, the environment stops.
    ASSERT_TRUE(fxhost::RegisterAsHostBundle());
    ASSERT_EQ(InitializeGlobals(), 0);
    // The program must call the plug-in's bindings, not the host's functions
    // directly: the plug-in's code is linked ahead of libfxhost.so.
    void* host = dlopen("libfxhost.so", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(host, nullptr);
    // Differing addresses show that the plug-in's FX_ symbols resolve to its bindings, not to the
    // host's exports.
    EXPECT_NE(dlsym(host, "FX_CreateEData"), reinterpret_cast<void*>(&FX_CreateEData));
    EXPECT_NE(dlsym(host, "FX_LoadEData"), reinterpret_cast<void*>(&FX_LoadEData));
    dlclose(host);
  }
};

// Registered during static initialisation, before main; gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const gBinding =
    ::testing::AddGlobalTestEnvironment(new BindToScoreHost);

}  // namespace

// Fields not set here stay zeroed by the value initialisation; measure numbers are narrowed to 16
// bits.
EREGION Region(int startMeasure, std::int32_t startPosition, int endMeasure, std::int32_t endPosition) {
  EREGION region{};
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
  // Set before any host call in the test; TearDown clears it so the host never keeps a pointer to
  // a destroyed fixture.
  fxhost::SetCurrentDocument(&document_);
  fxhost::SetHostCallTrace(false);
  fxhost::ClearHostCallTrace();
  // The call count is reset only here, so it covers the whole test.
  fxhost::ResetHostCallCount();
}

void ScoreTest::TearDown() {
  fxhost::SetCurrentDocument(nullptr);
  fxhost::SetHostCallTrace(false);
  fxhost::ClearHostCallTrace();
}

void ScoreTest::UseScore(const std::vector<std::int32_t>& durations, const std::vector<Rec>& records) {
  // Assigning into document_ keeps the pointer given to SetCurrentDocument valid.
  document_ = fxhost::Document(durations);
  for (const Rec& r : records) {
    // Index -1 is passed for every insert, and records are inserted in list order. A failed ASSERT
    // returns only from this helper, and the test body still runs.
    ASSERT_GE(document_.InsertTempoRecord(static_cast<std::uint16_t>(r.measure), -1,
                                          EDTTempo{r.position, r.tempo, r.base}),
              0);
  }
}

}  // namespace tempotest
