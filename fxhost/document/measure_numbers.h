// Measures as musicians name them: by the number printed in the score, which
// need not start at 1 and may repeat (a pickup "0", two endings both "20").
// A JSON score's measures are named by their index. "#N" always names the
// N-th measure; tables show the printed number and, where it differs, the
// index as "#N".
#ifndef FXHOST_DOCUMENT_MEASURE_NUMBERS_H
#define FXHOST_DOCUMENT_MEASURE_NUMBERS_H

#include <string>
#include <string_view>
#include <vector>

#include "fxhost/base/export.h"
#include "fxhost/base/result.h"

namespace fxhost {

class FXHOST_API MeasureNumbers {
 public:
  MeasureNumbers() = default;  // every measure is named by its index
  // printed[i] is measure i + 1's number; an empty entry falls back to the index.
  explicit MeasureNumbers(std::vector<std::string> printed);

  // "5"; "0 (#1)" where the printed number is not the index; "#17" for a
  // measure past the score's last.
  std::string Label(int index) const;
  // The shortest name that Resolve takes back to the index: the printed
  // number where it names only this measure, else "#N".
  std::string Name(int index) const;
  // The index a name stands for: "#N", or a printed number that names
  // exactly one measure. The index is not checked against the score.
  Result<int> Resolve(std::string_view name) const;

 private:
  std::string Printed(int index) const;
  std::vector<std::string> printed_;
};

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_MEASURE_NUMBERS_H
