// The files a command line names: options that take a file name refuse an
// empty one, and the files a command writes are checked against the files it
// reads and against each other before anything runs.
#ifndef FXHOST_CLI_OPTIONS_FILE_OPTIONS_H
#define FXHOST_CLI_OPTIONS_FILE_OPTIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "fxhost/base/result.h"

namespace fxhost::cli {

// The most bytes fxhost reads of a dialog script or a session file: far more
// than anyone types, far less than an endless source would feed it.
constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// For an option that names a file: refuses "" (which would otherwise read as
// "not given").
const CLI::Validator& FileName();
// For any other option with a value: refuses "" likewise.
const CLI::Validator& NonEmpty();

// A file an option names.
struct NamedFile {
  std::string option;  // "--plot", "the session file"
  std::string path;    // empty: not given
};

// Refuses an output that is one of the inputs or the same file as another
// output (same device and inode, or for a file not there yet the same path):
// "--plot s.json is the --score file itself", "--plot a.svg and --midi a.svg
// name the same file".
Status CheckOutputFiles(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// Whether --out names the --score file itself (either may be ""): refused
// unless --in-place allows it.
Result<bool> OutReplacesScore(const std::string& out, const std::string& score, bool inPlace);

// --score's help: "Score to <verb>: <the formats fxhost opens>, ...".
std::string ScoreOptionHelp(const std::string& verb);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_OPTIONS_FILE_OPTIONS_H
