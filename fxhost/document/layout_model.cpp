/*
 * Builds a default score layout of four-measure systems, two to a page, and answers which system
 * begins each page. Default fills in the systems and pages, then LayOut writes each page's
 * firstSystem from the running count of systems on the pages before it; LaidOutFirstSystem
 * computes the same value without storing it, and AllLaidOut tests that no page still holds 0.
 */
#include "fxhost/document/layout_model.h"

#include <algorithm>
#include <iterator>

namespace fxhost {

namespace {
constexpr int kMeasuresPerSystem = 4;
constexpr int kSystemsPerPage = 2;
// A staff below another stands this far under it in a default list (in the
// host's units, 288 to the inch).
constexpr std::int32_t kStaffDistance = 288;
}  // namespace

EDTPageSpec LayoutModel::DefaultPage() {
  // A letter page, 8.5 by 11 inches, with half-inch margins.
  EDTPageSpec page{};
  page.height = 3168;
  page.width = 2448;
  page.marginTop = -144;
  page.marginLeft = 144;
  page.marginBottom = 144;
  page.marginRight = -144;
  page.percent = 100;
  return page;
}

EDTStaffSystemSpec LayoutModel::DefaultSystem() {
  EDTStaffSystemSpec system{};
  system.bottom = -96;  // the height of a five-line staff below its top line
  system.percent = 100;
  system.distance = -192;
  system.staffHeight = kNormalStaffHeight;
  return system;
}

EDTInstrumentUsed LayoutModel::DefaultEntry(int staff, int slot) {
  EDTInstrumentUsed entry{};
  entry.staff = static_cast<std::int16_t>(staff);
  // Each later slot stands one staff distance lower: slot 2 gives offset -576.
  entry.offset = -kStaffDistance * slot;
  return entry;
}

LayoutModel LayoutModel::Default(int measureCount) {
  LayoutModel layout;
  layout.staffFlags = {0};
  layout.instruments = {DefaultEntry(1, 0)};
  // For 10 measures the systems start at measures 1, 5 and 9, with next first measures 5, 9 and
  // 11.
  for (int first = 1; first <= measureCount; first += kMeasuresPerSystem) {
    LayoutSystem system;
    system.spec = DefaultSystem();
    system.spec.firstMeasure = static_cast<std::int16_t>(first);
    system.spec.nextFirstMeasure = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(std::min(first + kMeasuresPerSystem, measureCount + 1)));
    system.staves = layout.instruments;
    layout.systems.push_back(std::move(system));
  }
  const int systemCount = layout.SystemCount();
  // Pages take two systems each, so 3 systems give pages of 2 and 1; with no measures the loop
  // still adds one page holding 0 systems.
  for (int placed = 0; placed < systemCount || layout.pages.empty(); placed += kSystemsPerPage) {
    LayoutPage page;
    page.spec = DefaultPage();
    page.systems = std::min(kSystemsPerPage, systemCount - placed);
    layout.pages.push_back(page);
  }
  layout.LayOut(1, layout.PageCount());
  return layout;
}

const std::vector<EDTInstrumentUsed>* LayoutModel::List(std::uint16_t list) const {
  if (list == 0) return &instruments;
  // List 0 is the instrument list and lists 1 to SystemCount are the systems' staves; any other
  // number gives null.
  if (list <= SystemCount()) return &systems[list - 1u].staves;
  return nullptr;
}

std::vector<EDTInstrumentUsed>* LayoutModel::MutableList(std::uint16_t list) {
  // Reuses the const lookup and casts away the const it added, since the lists belong to this
  // object.
  return const_cast<std::vector<EDTInstrumentUsed>*>(static_cast<const LayoutModel&>(*this).List(list));
}

namespace {
// A page after `before` systems that holds `systems` of them starts with the next one.
std::int16_t FirstSystemAfter(int before, int systems) {
  // A page with no systems is marked -1, not 0, so it counts as laid out.
  return static_cast<std::int16_t>(systems == 0 ? -1 : before + 1);
}
}  // namespace

std::int16_t LayoutModel::LaidOutFirstSystem(int page) const {
  if (page < 1 || page > PageCount()) return 0;
  int before = 0;
  for (int p = 1; p < page; ++p) before += pages[static_cast<std::size_t>(p) - 1].systems;
  return FirstSystemAfter(before, pages[static_cast<std::size_t>(page) - 1].systems);
}

void LayoutModel::LayOut(int firstPage, int lastPage) {
  // Clamps lastPage to at least firstPage and at most the page count; pages before firstPage are
  // walked only to count their systems.
  lastPage = std::min(std::max(firstPage, lastPage), PageCount());
  int before = 0;
  for (int page = 1; page <= lastPage; ++page) {
    LayoutPage& p = pages[static_cast<std::size_t>(page) - 1];
    if (page >= firstPage) p.spec.firstSystem = FirstSystemAfter(before, p.systems);
    before += p.systems;
  }
}

bool LayoutModel::AllLaidOut() const {
  return std::all_of(pages.begin(), pages.end(), [](const LayoutPage& p) { return p.spec.firstSystem != 0; });
}

bool IsLayoutTag(std::uint32_t tag) {
  static constexpr std::uint32_t kLayoutTags[] = {
      ot_MEASURESPEC,    ot_STAFFSYSTEMSPEC, ot_STAFFSYSTEMSPEC28, ot_PAGESPEC,   ot_STAFFSPEC,
      ot_INSTRUMENTUSED, ot_UNITPREFS,       ot_PARTEXTRACTION,    ot_COLLISIONS,
  };
  return std::find(std::begin(kLayoutTags), std::end(kLayoutTags), tag) != std::end(kLayoutTags);
}

}  // namespace fxhost
