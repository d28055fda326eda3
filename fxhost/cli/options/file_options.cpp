#include "fxhost/cli/options/file_options.h"

#include "fxhost/base/file_io.h"

namespace fxhost::cli {

const CLI::Validator& FileName() {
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

}  // namespace fxhost::cli
