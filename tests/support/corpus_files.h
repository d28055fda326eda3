// Where the tests find the real scores: ZIRUDID_CORPUS_DIR, which the build
// sets to the shared corpus beside the repository.
#ifndef TESTS_SUPPORT_CORPUS_FILES_H
#define TESTS_SUPPORT_CORPUS_FILES_H

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace corpus {

// The MusicXML folder, or empty when it is not there.
inline std::string MusicXmlDir() {
  const std::filesystem::path path = std::filesystem::path(ZIRUDID_CORPUS_DIR) / "musicxml";
  return std::filesystem::is_directory(path) ? path.string() : std::string();
}

}  // namespace corpus

// Skips the test when the corpus is absent; otherwise names the file's path.
#define CORPUS_FILE_OR_SKIP(variable, name)                                   \
  const std::string corpus_dir_ = corpus::MusicXmlDir();                      \
  if (corpus_dir_.empty())                                                    \
    GTEST_SKIP() << "no MusicXML corpus at " ZIRUDID_CORPUS_DIR               \
                    "/musicxml (configure with -DZIRUDID_CORPUS_DIR=FOLDER)"; \
  const std::string variable = corpus_dir_ + "/" + (name)

#endif  // TESTS_SUPPORT_CORPUS_FILES_H
