// The module shows the host exactly the names of its interface: what a host
// may look up, and nothing of the plug-in's inside.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program.h"

namespace {

// Reads the expected names one per line, skipping blank lines and lines starting with '#'. A file
// that fails to open gives an empty set, which the size assertion below then reports.
std::set<std::string> ExpectedNames() {
  std::ifstream file(EXPORTED_NAMES_FILE);
  std::set<std::string> names;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

// Runs nm over the module's dynamic symbol table, keeping defined symbols only. It takes the third
// whitespace-separated token of each line as the name, so each line must hold address, type and
// name.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  const auto result = testsupport::RunProgram("nm -D --defined-only " + path);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::set<std::string> names;
  std::istringstream lines(result.output);
  std::string address, type, name;
  while (lines >> address >> type >> name) names.insert(name);
  return names;
}

std::string Join(const std::set<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += name + " ";
  return text;
}

TEST(ModuleExports, ExactlyTheInterfaceNames) {
  const auto expected = ExpectedNames();
  ASSERT_EQ(expected.size(), 199u);  // 33 entry points, functions and data + 166 bindings
  const auto exported = DefinedDynamicSymbols(PLUGIN_MODULE);

  // Both directions are checked so that a name leaking out and a name dropped are reported apart,
  // each listed by Join.
  std::set<std::string> extra, missing;
  for (const auto& name : exported) {
    if (!expected.count(name)) extra.insert(name);
  }
  for (const auto& name : expected) {
    if (!exported.count(name)) missing.insert(name);
  }
  EXPECT_TRUE(extra.empty()) << "exported but not part of the interface: " << Join(extra);
  EXPECT_TRUE(missing.empty()) << "part of the interface but not exported: " << Join(missing);
}

}  // namespace
