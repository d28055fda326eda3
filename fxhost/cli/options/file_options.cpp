/*
 * Supplies the CLI11 validators that refuse an empty value, and the checks that stop a command
 * from writing over a file it reads or writing two outputs to one file. Each check reports through
 * a failure message, before anything is written.
 */
#include "fxhost/cli/options/file_options.h"

#include "fxhost/base/file_io.h"
#include "fxhost/formats/score_formats.h"

namespace fxhost::cli {

const CLI::Validator& FileName() {
  // Built once on first use and shared by every option; the lambda's empty string tells CLI11 that
  // the value passes.
  static const CLI::Validator validator(
      [](const std::string& value) {
        return value.empty() ? std::string("an empty file name: name a file") : std::string();
      },
      "FILE");
  return validator;
}

const CLI::Validator& NonEmpty() {
  static const CLI::Validator validator(
      [](const std::string& value) {
        return value.empty() ? std::string("an empty value: give one, or leave the option out")
                             : std::string();
      },
      "");
  return validator;
}

Status CheckOutputFiles(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedFile& out = outputs[i];
    if (out.path.empty()) continue;
    for (const NamedFile& in : inputs) {
      if (!in.path.empty() && SameFile(out.path, in.path)) {
        return Fail(out.option + " " + out.path + " is the " + in.option +
                    " file itself; name another file to write");
      }
    }
    // Comparing each output only with earlier ones reports a clash once, with the earlier option
    // first: --plot a.svg then --midi a.svg gives "--plot a.svg and --midi a.svg name the same
    // file".
    for (std::size_t j = 0; j < i; ++j) {
      const NamedFile& other = outputs[j];
      if (!other.path.empty() && SameFile(out.path, other.path)) {
        return Fail(other.option + " " + other.path + " and " + out.option + " " + out.path +
                    " name the same file; name two files");
      }
    }
  }
  return {};
}

Result<bool> OutReplacesScore(const std::string& out, const std::string& score, bool inPlace) {
  // Either path empty means not given, so nothing is replaced; true comes back only with
  // --in-place.
  const bool replacesScore = !out.empty() && !score.empty() && SameFile(out, score);
  if (replacesScore && !inPlace) {
    return Fail("--out " + out + " is the score file itself; add --in-place to overwrite it");
  }
  return replacesScore;
}

std::string ScoreOptionHelp(const std::string& verb) {
  return "Score to " + verb + ": " + OpenableFormatsText() +
         ", told apart by content; default: the built-in demo score";
}

}  // namespace fxhost::cli
