// The importer's warnings, bounded: a file can hold a fault at every one of
// a million elements, and a warning per element would flood the terminal and
// memory. The same warning at one place is given once with its count, and
// after the first kShown different ones only their number is told.
#ifndef FXHOST_FORMATS_MUSICXML_WARNING_LIST_H
#define FXHOST_FORMATS_MUSICXML_WARNING_LIST_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace fxhost::musicxml {

class WarningList {
 public:
  static constexpr std::size_t kShown = 50;

  void Add(std::string line);
  // One line each, in the order first seen; repeats as " (N times)", and
  // "... and K more warnings" for the rest.
  std::vector<std::string> Lines() const;

 private:
  std::vector<std::string> lines_;
  std::vector<std::size_t> counts_;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t more_ = 0;
};

}  // namespace fxhost::musicxml

#endif  // FXHOST_FORMATS_MUSICXML_WARNING_LIST_H
