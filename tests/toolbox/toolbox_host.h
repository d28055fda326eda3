// Toolbox tests run the plug-in's toolbox through its real host function
// bindings against fxhost's score document and its layout. Each test starts
// from a score with the default layout, on a host of this interface's
// version that the toolbox knows as such.
#ifndef TESTS_TOOLBOX_TOOLBOX_HOST_H
#define TESTS_TOOLBOX_TOOLBOX_HOST_H

#include <cstdint>
#include <string>
#include <vector>

#include "fxhost/document/layout_model.h"
#include "tests/support/score_host.h"

namespace toolboxtest {

class ToolboxTest : public tempotest::ScoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A score of that many 4/4 measures with this layout as its own.
  void UseLayout(int measures, const fxhost::LayoutModel& layout);
  // The host is of this version and tells the toolbox so.
  static void UseHostVersion(std::int32_t version);

  // Starts tracing the host's calls afresh.
  static void Trace();
  // The keys of the traced FX_LoadEData calls for the tag, in order, as
  // "{owner, index}".
  static std::vector<std::string> LoadedKeys(std::uint32_t tag);
  // The traced host calls whose line starts with prefix.
  static std::vector<std::string> Calls(const std::string& prefix);
};

// A layout of `staves` visible staves on `systems` systems of one measure
// each, `perPage` systems a page; every staff in every list, 300 below the
// one above it.
fxhost::LayoutModel Layout(int staves, int systems, int perPage);

// The list entry for a staff at an offset.
EDTInstrumentUsed Entry(int staff, std::int32_t offset, std::uint16_t fallback = 0);

}  // namespace toolboxtest

#endif  // TESTS_TOOLBOX_TOOLBOX_HOST_H
