/*
 * Sets up the score, layout and host version for the toolbox tests, and reads back the host's
 * traced calls. SetUp and TearDown both put the host version back to the interface's, so a test
 * that changes it does not carry the change into the next test. UseLayout sets the score first and
 * only then puts the layout onto that document. Trace clears the trace and turns it on; after
 * that, LoadedKeys and Calls pick trace lines by how they start.
 */
#include "tests/toolbox/toolbox_host.h"

#include "frame/finalepdk/version_store.h"
#include "fxhost/host/host_call_text.h"
#include "fxhost/host/host_state.h"

namespace toolboxtest {

void ToolboxTest::SetUp() {
  tempotest::ScoreTest::SetUp();
  UseHostVersion(PDK_INTERFACE_VERSION);
}

void ToolboxTest::TearDown() {
  UseHostVersion(PDK_INTERFACE_VERSION);
  tempotest::ScoreTest::TearDown();
}

void ToolboxTest::UseLayout(int measures, const fxhost::LayoutModel& layout) {
  UseScore(std::vector<std::int32_t>(static_cast<std::size_t>(measures), 4096));
  document_.SetLayout(layout);
}

// The host's own version and the toolbox's stored version are always set together, so toolbox
// checks on the version see the same value the host reports in its calls.
void ToolboxTest::UseHostVersion(std::int32_t version) {
  fxhost::SetHostVersion(version);
  PDKTOOLS_StoreVersion(version);
}

void ToolboxTest::Trace() {
  fxhost::ClearHostCallTrace();
  fxhost::SetHostCallTrace(true);
}

std::vector<std::string> ToolboxTest::LoadedKeys(std::uint32_t tag) {
  const std::string prefix = "FX_LoadEData(" + fxhost::TagText(tag) + ", ";
  std::vector<std::string> keys;
  for (const std::string& line : fxhost::HostCallTrace()) {
    // rfind at position 0 matches only when the line starts with the prefix; other lines are
    // skipped.
    if (line.rfind(prefix, 0) != 0) continue;
    // The key runs from just after the prefix through the first closing brace:
    // "FX_LoadEData('SOSS', {1, 0}, buffer, ..." gives "{1, 0}".
    const std::size_t end = line.find('}', prefix.size());
    keys.push_back(line.substr(prefix.size(), end + 1 - prefix.size()));
  }
  return keys;
}

std::vector<std::string> ToolboxTest::Calls(const std::string& prefix) {
  std::vector<std::string> calls;
  for (const std::string& line : fxhost::HostCallTrace()) {
    if (line.rfind(prefix, 0) == 0) calls.push_back(line);
  }
  return calls;
}

EDTInstrumentUsed Entry(int staff, std::int32_t offset, std::uint16_t fallback) {
  EDTInstrumentUsed entry{};
  entry.staff = static_cast<std::int16_t>(staff);
  entry.offset = offset;
  entry.fallback = fallback;
  return entry;
}

fxhost::LayoutModel Layout(int staves, int systems, int perPage) {
  fxhost::LayoutModel layout;
  layout.staffFlags.assign(static_cast<std::size_t>(staves), 0);
  for (int staff = 1; staff <= staves; ++staff)
    layout.instruments.push_back(Entry(staff, -300 * (staff - 1)));
  for (int s = 1; s <= systems; ++s) {
    fxhost::LayoutSystem system;
    system.spec = fxhost::LayoutModel::DefaultSystem();
    system.spec.firstMeasure = static_cast<std::int16_t>(s);
    system.spec.nextFirstMeasure = static_cast<std::int16_t>(s + 1);
    system.staves = layout.instruments;
    layout.systems.push_back(system);
  }
  // The loop runs at least once, so a layout with no systems still gets one page. For example, 5
  // systems at 2 a page are placed 2, 2 and 1.
  for (int placed = 0; placed < systems || layout.pages.empty(); placed += perPage) {
    fxhost::LayoutPage page;
    page.spec = fxhost::LayoutModel::DefaultPage();
    page.systems = std::min(perPage, systems - placed);
    layout.pages.push_back(page);
  }
  layout.LayOut(1, layout.PageCount());
  return layout;
}

}  // namespace toolboxtest
