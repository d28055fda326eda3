#include "fxhost/formats/musicxml/layout_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "fxhost/formats/musicxml/source_score.h"

namespace fxhost::musicxml {

namespace {

constexpr double kUnitsPerInch = 288, kMillimetresPerInch = 25.4;
// A five-line staff is four spaces of ten tenths.
constexpr double kStaffTenths = 40;
// Without a usable <scaling>, the usual staff of 7.0556 mm: a tenth is then
// two of the host's units.
constexpr double kDefaultStaffMillimetres = 7.05556;
// Distances in tenths where neither <defaults> nor <print> gives one.
constexpr double kDefaultStaffDistance = 60, kDefaultSystemDistance = 100, kDefaultTopSystemDistance = 70;
// A measure without a width attribute is this wide per quarter it lasts,
// and never narrower than the minimum (tenths): about what engravers give a
// measure of quarters and eighths.
constexpr double kTenthsPerQuarter = 50, kMinMeasureTenths = 100;
constexpr double kEduPerQuarter = 1024;
// Staff numbers are signed 16-bit in the host; a part with more staves than
// this is taken as a mistake of the file.
constexpr int kMaxStaffNumber = 32767, kMaxStavesPerPart = 99;
// Every system keeps its own instrument list; beyond this many entries in
// all lists together (a few tens of megabytes) the file's layout is not kept.
constexpr std::size_t kMaxListEntries = std::size_t{1} << 21;

std::optional<double> Number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r' || text.front() == '+'))
    text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> NumberOf(const pugi::xml_node& node) {
  if (!node) return std::nullopt;
  return Number(node.child_value());
}

std::optional<int> StaffNumber(const pugi::xml_node& node, int staves) {
  const pugi::xml_attribute number = node.attribute("number");
  if (!number) return 0;  // every staff of the part
  const std::optional<double> value = Number(number.value());
  if (!value || *value < 1 || *value > staves || *value != std::floor(*value)) return std::nullopt;
  return static_cast<int>(*value);
}

std::int16_t Clamp16(double units) {
  if (std::isnan(units)) return 0;
  return static_cast<std::int16_t>(std::lround(std::clamp(units, -32767.0, 32767.0)));
}
std::int32_t ClampSize(double units) {
  if (std::isnan(units)) return 0;
  return static_cast<std::int32_t>(std::lround(std::clamp(units, 0.0, 1.0e9)));
}

// Page geometry in the host's units, positive inward.
struct PageGeometry {
  std::optional<double> height, width, top, left, bottom, right;
  void Overlay(const PageGeometry& other) {
    for (auto [mine, theirs] :
         {std::pair{&height, &other.height}, std::pair{&width, &other.width}, std::pair{&top, &other.top},
          std::pair{&left, &other.left}, std::pair{&bottom, &other.bottom}, std::pair{&right, &other.right}})
      if (*theirs) *mine = *theirs;
  }
};

// A system's margins and distances in the host's units.
struct SystemGeometry {
  std::optional<double> left, right, distance, topDistance;
  void Overlay(const SystemGeometry& other) {
    for (auto [mine, theirs] :
         {std::pair{&left, &other.left}, std::pair{&right, &other.right},
          std::pair{&distance, &other.distance}, std::pair{&topDistance, &other.topDistance}})
      if (*theirs) *mine = *theirs;
  }
};

// Staff distances in units by the part's first staff (0 for the defaults,
// which hold for every part) and the staff within the part (0 for all its
// staves): one entry per <staff-layout>, however many staves it names.
using StaffDistances = std::map<std::pair<int, int>, double>;

// Where a part's <staff-details> hide or show its staff (0: all of them).
struct VisibilityChange {
  int measure;
  int staff;
  bool hidden;
};

// What a <print> (of any part) at a measure asks of the page or system it begins.
struct PrintAt {
  bool newSystem = false, newPage = false;
  PageGeometry page;
  SystemGeometry system;
  StaffDistances staffDistances;
};

class LayoutReader {
 public:
  LayoutReader(const SourceScore& source, const Document& document) : s_(source), document_(document) {}

  // The file's layout, or a warning saying why the default stays.
  std::optional<LayoutModel> Read(std::string& warning);

 private:
  double Units(double tenths) const { return tenths * units_per_tenth_; }
  std::optional<double> UnitsOf(const pugi::xml_node& node) const {
    const std::optional<double> tenths = NumberOf(node);
    if (!tenths) return std::nullopt;
    return Units(*tenths);
  }
  void ReadScaling(const pugi::xml_node& defaults);
  PageGeometry ReadPage(const pugi::xml_node& pageLayout) const;
  SystemGeometry ReadSystem(const pugi::xml_node& systemLayout) const;
  void ReadStaffLayout(const pugi::xml_node& staffLayout, int firstStaff, int staves,
                       StaffDistances& distances) const;
  void WalkPart(const pugi::xml_node& part, std::size_t partIndex, int firstStaff, int staves);

  double StaffDistance(const PrintAt* print, int staff) const;
  double MeasureWidth(int index) const;
  std::vector<int> SystemStarts() const;
  PrintAt const* PrintOf(int measure) const {
    const auto it = prints_.find(measure);
    return it == prints_.end() ? nullptr : &it->second;
  }

  const SourceScore& s_;
  const Document& document_;
  double units_per_tenth_ = kDefaultStaffMillimetres / kStaffTenths / kMillimetresPerInch * kUnitsPerInch;
  PageGeometry default_page_;
  SystemGeometry default_system_;
  StaffDistances default_staff_distances_, none_;
  // By staff of the score - 1: its part, the part's first staff, its number in the part.
  std::vector<std::size_t> staff_part_;
  std::vector<int> staff_part_first_, staff_in_part_;
  std::map<int, PrintAt> prints_;                          // by measure index
  std::vector<std::vector<VisibilityChange>> visibility_;  // by part, in measure order
  bool encoded_systems_ = false, encoded_pages_ = false;
};

void LayoutReader::ReadScaling(const pugi::xml_node& defaults) {
  const pugi::xml_node scaling = defaults.child("scaling");
  const std::optional<double> millimetres = NumberOf(scaling.child("millimeters"));
  const std::optional<double> tenths = NumberOf(scaling.child("tenths"));
  if (!millimetres || !tenths || !(*millimetres > 0) || !(*tenths > 0)) return;
  const double units = *millimetres / *tenths / kMillimetresPerInch * kUnitsPerInch;
  // A tenth between a hundredth and a hundred units: anything else is no staff one could read.
  if (units >= 0.01 && units <= 100) units_per_tenth_ = units;
}

PageGeometry LayoutReader::ReadPage(const pugi::xml_node& pageLayout) const {
  PageGeometry page;
  page.height = UnitsOf(pageLayout.child("page-height"));
  page.width = UnitsOf(pageLayout.child("page-width"));
  // Page 1 is odd: the margins of odd pages, else of both.
  for (const pugi::xml_node& margins : pageLayout.children("page-margins")) {
    const std::string_view type = margins.attribute("type").value();
    if (!type.empty() && type != "both" && type != "odd") continue;
    page.left = UnitsOf(margins.child("left-margin"));
    page.right = UnitsOf(margins.child("right-margin"));
    page.top = UnitsOf(margins.child("top-margin"));
    page.bottom = UnitsOf(margins.child("bottom-margin"));
    break;
  }
  return page;
}

SystemGeometry LayoutReader::ReadSystem(const pugi::xml_node& systemLayout) const {
  SystemGeometry system;
  const pugi::xml_node margins = systemLayout.child("system-margins");
  system.left = UnitsOf(margins.child("left-margin"));
  system.right = UnitsOf(margins.child("right-margin"));
  system.distance = UnitsOf(systemLayout.child("system-distance"));
  system.topDistance = UnitsOf(systemLayout.child("top-system-distance"));
  return system;
}

// The staff distance of a <staff-layout> of the part whose first staff is
// firstStaff (0 for the defaults).
void LayoutReader::ReadStaffLayout(const pugi::xml_node& staffLayout, int firstStaff, int staves,
                                   StaffDistances& distances) const {
  const std::optional<int> number = StaffNumber(staffLayout, staves);
  const std::optional<double> distance = UnitsOf(staffLayout.child("staff-distance"));
  if (number && distance) distances[{firstStaff, *number}] = *distance;
}

void LayoutReader::WalkPart(const pugi::xml_node& part, std::size_t partIndex, int firstStaff, int staves) {
  const int count = document_.MeasureCount();
  int index = 0;
  for (const pugi::xml_node& measure : part.children("measure")) {
    if (index >= count) break;
    for (const pugi::xml_node& child : measure.children()) {
      const std::string_view name = child.name();
      if (name == "print") {
        PrintAt& print = prints_[index];
        if (index > 0 && std::string_view(child.attribute("new-system").value()) == "yes") {
          print.newSystem = encoded_systems_ = true;
        }
        if (index > 0 && std::string_view(child.attribute("new-page").value()) == "yes") {
          print.newPage = encoded_pages_ = encoded_systems_ = true;
        }
        print.page.Overlay(ReadPage(child.child("page-layout")));
        print.system.Overlay(ReadSystem(child.child("system-layout")));
        for (const pugi::xml_node& staffLayout : child.children("staff-layout"))
          ReadStaffLayout(staffLayout, firstStaff, staves, print.staffDistances);
      } else if (name == "attributes") {
        for (const pugi::xml_node& details : child.children("staff-details")) {
          const std::string_view printObject = details.attribute("print-object").value();
          const std::optional<int> number = StaffNumber(details, staves);
          if ((printObject != "no" && printObject != "yes") || !number) continue;
          visibility_[partIndex].push_back(VisibilityChange{index, *number, printObject == "no"});
        }
      }
    }
    ++index;
  }
}

double LayoutReader::StaffDistance(const PrintAt* print, int staff) const {
  const auto i = static_cast<std::size_t>(staff) - 1;
  const int first = staff_part_first_[i], number = staff_in_part_[i];
  const std::pair<int, int> keys[] = {{first, number}, {first, 0}, {0, number}, {0, 0}};
  for (const auto& key : keys) {
    const StaffDistances& distances =
        key.first == 0 ? default_staff_distances_ : (print != nullptr ? print->staffDistances : none_);
    const auto it = distances.find(key);
    if (it != distances.end()) return it->second;
  }
  return Units(kDefaultStaffDistance);
}

double LayoutReader::MeasureWidth(int index) const {
  const pugi::xml_node node = s_.measures[static_cast<std::size_t>(index)].node;
  const std::optional<double> width = Number(node.attribute("width").value());
  if (width && *width > 0) return Units(*width);
  const double quarters = document_.MeasureDuration(index + 1) / kEduPerQuarter;
  return Units(std::max(kMinMeasureTenths, kTenthsPerQuarter * quarters));
}

// The measure index each system begins at: the file's breaks, else as many
// measures as fit the system's width.
std::vector<int> LayoutReader::SystemStarts() const {
  const int count = document_.MeasureCount();
  std::vector<int> starts{0};
  if (encoded_systems_) {
    for (const auto& [index, print] : prints_)
      if (index > 0 && (print.newSystem || print.newPage)) starts.push_back(index);
    return starts;
  }
  PageGeometry page = default_page_;
  SystemGeometry system = default_system_;
  if (const PrintAt* first = PrintOf(0)) {
    page.Overlay(first->page);
    system.Overlay(first->system);
  }
  const double width = std::max(
      0.0, *page.width - *page.left - *page.right - system.left.value_or(0) - system.right.value_or(0));
  double used = 0;
  for (int index = 0; index < count; ++index) {
    const double measure = MeasureWidth(index);
    if (used > 0 && used + measure > width) {
      starts.push_back(index);
      used = 0;
    }
    used += measure;
  }
  return starts;
}

std::optional<LayoutModel> LayoutReader::Read(std::string& warning) {
  const pugi::xml_node score = s_.tree.child("score-partwise");
  const int count = document_.MeasureCount();
  if (!score || count == 0 || s_.measures.size() != static_cast<std::size_t>(count)) return std::nullopt;

  // The parts' staves, in score order.
  std::vector<std::pair<pugi::xml_node, int>> parts;
  int staffCount = 0;
  for (const pugi::xml_node& part : score.children("part")) {
    int staves = 1;
    for (const pugi::xml_node& measure : part.children("measure")) {
      for (const pugi::xml_node& attributes : measure.children("attributes")) {
        const std::optional<double> value = NumberOf(attributes.child("staves"));
        if (value && *value >= 1 && *value <= kMaxStavesPerPart && *value == std::floor(*value))
          staves = std::max(staves, static_cast<int>(*value));
      }
    }
    if (staffCount > kMaxStaffNumber - staves) {
      warning = "more staves than the host can number (" + std::to_string(kMaxStaffNumber) + ")";
      return std::nullopt;
    }
    for (int staff = 1; staff <= staves; ++staff) {
      staff_part_.push_back(parts.size());
      staff_part_first_.push_back(staffCount + 1);
      staff_in_part_.push_back(staff);
    }
    parts.emplace_back(part, staves);
    staffCount += staves;
  }
  if (parts.empty()) return std::nullopt;
  visibility_.resize(parts.size());

  // The defaults; a page the file does not size is the host's default page.
  const pugi::xml_node defaults = score.child("defaults");
  ReadScaling(defaults);
  const EDTPageSpec hostPage = LayoutModel::DefaultPage();
  default_page_ = PageGeometry{hostPage.height,     hostPage.width,        -hostPage.marginTop,
                               hostPage.marginLeft, hostPage.marginBottom, -hostPage.marginRight};
  default_page_.Overlay(ReadPage(defaults.child("page-layout")));
  default_system_ = SystemGeometry{0.0, 0.0, Units(kDefaultSystemDistance), Units(kDefaultTopSystemDistance)};
  default_system_.Overlay(ReadSystem(defaults.child("system-layout")));
  for (const pugi::xml_node& staffLayout : defaults.children("staff-layout"))
    ReadStaffLayout(staffLayout, 0, kMaxStavesPerPart, default_staff_distances_);

  int firstStaff = 1;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    WalkPart(parts[p].first, p, firstStaff, parts[p].second);
    firstStaff += parts[p].second;
  }

  const std::vector<int> starts = SystemStarts();
  if (static_cast<std::size_t>(staffCount) * (starts.size() + 1) > kMaxListEntries) {
    warning = std::to_string(staffCount) + " staves in " + std::to_string(starts.size()) +
              " systems are more than fxhost lays out";
    return std::nullopt;
  }

  // Each system's staves: hidden or shown at its first measure, and where
  // they stand (tenths below the top staff, hidden staves taking no room).
  struct SystemPlan {
    std::vector<bool> hidden;
    std::vector<double> position;
    double height = 0;  // from the top staff's top line to the lowest's bottom line
    SystemGeometry geometry;
  };
  std::vector<SystemPlan> plans(starts.size());
  std::vector<std::size_t> cursor(static_cast<std::size_t>(staffCount), 0);
  std::vector<bool> hiddenNow(static_cast<std::size_t>(staffCount), false);
  std::vector<bool> hiddenEverywhere(static_cast<std::size_t>(staffCount), true);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    SystemPlan& plan = plans[k];
    const PrintAt* print = PrintOf(starts[k]);
    plan.geometry = default_system_;
    if (print != nullptr) plan.geometry.Overlay(print->system);
    double below = 0;
    bool any = false;
    for (int staff = 1; staff <= staffCount; ++staff) {
      const auto i = static_cast<std::size_t>(staff) - 1;
      const std::vector<VisibilityChange>& changes = visibility_[staff_part_[i]];
      for (; cursor[i] < changes.size() && changes[cursor[i]].measure <= starts[k]; ++cursor[i]) {
        const VisibilityChange& change = changes[cursor[i]];
        if (change.staff == 0 || change.staff == staff_in_part_[i]) hiddenNow[i] = change.hidden;
      }
      plan.hidden.push_back(hiddenNow[i]);
      if (!hiddenNow[i]) {
        hiddenEverywhere[i] = false;
        if (any) below += Units(kStaffTenths) + StaffDistance(print, staff);
        any = true;
        plan.height = below + Units(kStaffTenths);
      }
      plan.position.push_back(below);
    }
  }

  // Pages: the file's page breaks, else as many systems as the page holds.
  std::vector<std::size_t> pageStarts{0};
  std::vector<PageGeometry> pageGeometry;
  const auto pageAt = [&](std::size_t system) {
    PageGeometry page = default_page_;
    if (const PrintAt* print = PrintOf(starts[system])) page.Overlay(print->page);
    return page;
  };
  pageGeometry.push_back(pageAt(0));
  double used = plans[0].geometry.topDistance.value_or(0) + plans[0].height;
  for (std::size_t k = 1; k < starts.size(); ++k) {
    bool newPage = false;
    if (encoded_pages_) {
      newPage = PrintOf(starts[k])->newPage;
    } else {
      const PageGeometry& page = pageGeometry.back();
      const double room = *page.height - *page.top - *page.bottom;
      newPage = used + *plans[k].geometry.distance + plans[k].height > room;
    }
    if (newPage) {
      pageStarts.push_back(k);
      pageGeometry.push_back(pageAt(k));
      used = plans[k].geometry.topDistance.value_or(0) + plans[k].height;
    } else {
      used += *plans[k].geometry.distance + plans[k].height;
    }
  }

  LayoutModel layout;
  for (int staff = 1; staff <= staffCount; ++staff)
    layout.staffFlags.push_back(hiddenEverywhere[static_cast<std::size_t>(staff) - 1] ? kStaffHiddenFrom : 0);
  const auto listOf = [&](const SystemPlan& plan, bool everyStaff) {
    std::vector<EDTInstrumentUsed> list;
    for (int staff = 1; staff <= staffCount; ++staff) {
      const auto i = static_cast<std::size_t>(staff) - 1;
      if (!everyStaff && plan.hidden[i] && !hiddenEverywhere[i]) continue;
      EDTInstrumentUsed entry = LayoutModel::DefaultEntry(staff, 0);
      entry.offset = -static_cast<std::int32_t>(std::lround(std::min(plan.position[i], 1.0e9)));
      list.push_back(entry);
    }
    return list;
  };
  layout.instruments = listOf(plans[0], true);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const bool firstOnPage = std::find(pageStarts.begin(), pageStarts.end(), k) != pageStarts.end();
    const SystemGeometry& g = plans[k].geometry;
    LayoutSystem system;
    system.spec = LayoutModel::DefaultSystem();
    system.spec.top = 0;
    system.spec.left = Clamp16(*g.left);
    system.spec.right = Clamp16(-*g.right);
    system.spec.bottom = Clamp16(-Units(kStaffTenths));
    system.spec.distance = Clamp16(-(firstOnPage ? g.topDistance.value_or(0) : *g.distance));
    system.spec.firstMeasure = static_cast<std::int16_t>(starts[k] + 1);
    const int next = k + 1 < starts.size() ? starts[k + 1] + 1 : count + 1;
    system.spec.nextFirstMeasure = static_cast<std::int16_t>(static_cast<std::uint16_t>(next));
    system.staves = listOf(plans[k], false);
    layout.systems.push_back(std::move(system));
  }
  for (std::size_t p = 0; p < pageStarts.size(); ++p) {
    const PageGeometry& g = pageGeometry[p];
    LayoutPage page;
    page.spec = LayoutModel::DefaultPage();
    page.spec.height = ClampSize(*g.height);
    page.spec.width = ClampSize(*g.width);
    page.spec.marginTop = Clamp16(-*g.top);
    page.spec.marginLeft = Clamp16(*g.left);
    page.spec.marginBottom = Clamp16(*g.bottom);
    page.spec.marginRight = Clamp16(-*g.right);
    const std::size_t end = p + 1 < pageStarts.size() ? pageStarts[p + 1] : starts.size();
    page.systems = static_cast<int>(end - pageStarts[p]);
    layout.pages.push_back(page);
  }
  layout.LayOut(1, layout.PageCount());
  return layout;
}

}  // namespace

void ImportLayout(const SourceScore& source, Document& document, std::vector<std::string>& warnings) {
  std::string warning;
  std::optional<LayoutModel> layout = LayoutReader(source, document).Read(warning);
  if (layout) {
    document.SetLayout(std::move(*layout));
  } else if (!warning.empty()) {
    warnings.push_back(source.name + ": " + warning + "; the score keeps fxhost's default layout");
  }
}

}  // namespace fxhost::musicxml
