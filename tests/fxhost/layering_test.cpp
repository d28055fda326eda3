// fxhost's rooms use one another in one direction only: each may include the
// rooms below it and never one above it, and formats and host never each
// other. This reads every include of fxhost's sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each room may include besides itself.
const std::map<std::string, std::set<std::string>>& AllowedRooms() {
  static const std::map<std::string, std::set<std::string>> allowed{
      {"base", {}},
      {"document", {"base"}},
      {"formats", {"base", "document"}},
      {"host", {"base", "document"}},
      {"dialogs", {"base", "document", "host"}},
      {"cli", {"base", "document", "formats", "host", "dialogs"}},
  };
  return allowed;
}

// The room of a path below fxhost/ ("formats/musicxml/x.h" -> "formats").
std::string RoomOf(const std::string& relative) { return relative.substr(0, relative.find('/')); }

// Why an include from file (relative to fxhost/) breaks the order, or empty.
std::string Violation(const std::string& file, const std::string& included) {
  // A path with no slash is its own room, so a file such as main.cpp finds no rule.
  const std::string from = RoomOf(file);
  const auto rule = AllowedRooms().find(from);
  if (rule == AllowedRooms().end()) return file + " lies in no room of fxhost";
  // An included path without a slash lies directly in fxhost/ and so belongs to no room.
  if (included.find('/') == std::string::npos)
    return file + " includes fxhost/" + included + ", which is in no room";
  const std::string to = RoomOf(included);
  // Includes within one room are always allowed; otherwise the target has to be in the source
  // room's list.
  if (to == from || rule->second.count(to) != 0) return {};
  return file + " (" + from + ") includes fxhost/" + included + " (" + to + ")";
}

// What a line includes from fxhost/ ("base/result.h"), or empty.
std::string IncludedFromFxhost(std::string_view line) {
  // Blanks may stand before '#', after it and after 'include', as in "  #  include".
  auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  // A comment or any other line that does not start with '#' yields nothing.
  if (!line.starts_with('#')) return {};
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with("include")) return {};
  line.remove_prefix(7);
  skipBlanks();
  // Only quoted includes starting with "fxhost/" count; angle-bracket includes and other roots
  // give an empty result.
  constexpr std::string_view kPrefix = "\"fxhost/";
  if (!line.starts_with(kPrefix)) return {};
  line.remove_prefix(kPrefix.size());
  const std::size_t end = line.find('"');
  // A line with no closing quote is not counted.
  return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end));
}

std::vector<std::string> Includes(const fs::path& file) {
  // A file that cannot be opened gives an empty list, since getline fails at once.
  std::ifstream in(file);
  std::vector<std::string> found;
  std::string line;
  while (std::getline(in, line)) {
    if (std::string included = IncludedFromFxhost(line); !included.empty())
      found.push_back(std::move(included));
  }
  return found;
}

struct LayeringCase {
  const char* name;
  const char* file;
  const char* included;
  bool allowed;
};

class LayeringRule : public testing::TestWithParam<LayeringCase> {};

TEST_P(LayeringRule, JudgesAnInclude) {
  const LayeringCase& c = GetParam();
  // The violation text is streamed so that a failing case shows why it was judged so.
  EXPECT_EQ(Violation(c.file, c.included).empty(), c.allowed) << Violation(c.file, c.included);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, LayeringRule,
    testing::Values(LayeringCase{"SameRoom", "document/a.cpp", "document/b.h", true},
                    LayeringCase{"Downward", "cli/commands/run.cpp", "formats/musicxml/x.h", true},
                    LayeringCase{"Upward", "base/file_io.cpp", "document/score_document.h", false},
                    LayeringCase{"FormatsToHost", "formats/json/a.cpp", "host/host_state.h", false},
                    LayeringCase{"HostToFormats", "host/a.cpp", "formats/score_formats.h", false},
                    LayeringCase{"DialogsToCli", "dialogs/a.cpp", "cli/options/x.h", false},
                    LayeringCase{"OutsideRooms", "main.cpp", "base/result.h", false},
                    LayeringCase{"IncludedOutsideRooms", "cli/a.cpp", "result.h", false}),
    [](const testing::TestParamInfo<LayeringCase>& info) { return std::string(info.param.name); });

TEST(Layering, ReadsIncludeLines) {
  EXPECT_EQ(IncludedFromFxhost("#include \"fxhost/base/result.h\""), "base/result.h");
  EXPECT_EQ(IncludedFromFxhost("  #  include   \"fxhost/cli/x.h\"  // why"), "cli/x.h");
  EXPECT_EQ(IncludedFromFxhost("#include <fxhost/base/result.h>"), "");
  EXPECT_EQ(IncludedFromFxhost("#include \"frame/host/fx_types.h\""), "");
  EXPECT_EQ(IncludedFromFxhost("// #include \"fxhost/base/result.h\""), "");
}

TEST(Layering, EveryIncludeOfFxhostKeepsTheOrder) {
  // The source root comes from the build as a definition.
  const fs::path root = FXHOST_SOURCE_DIR;
  std::ostringstream faults;
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    // Only .h and .cpp files are read; directories and other files are skipped.
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    ++files;
    // generic_string gives forward slashes, which RoomOf splits on.
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    for (const std::string& included : Includes(entry.path())) {
      if (const std::string fault = Violation(relative, included); !fault.empty()) faults << fault << "\n";
    }
  }
  // Guards against a wrong root that would make the check pass on no files at all.
  EXPECT_GT(files, 0) << "no sources under " << root;
  // Faults are collected so that one failure lists every bad include at once.
  EXPECT_EQ(faults.str(), "");
}

}  // namespace
