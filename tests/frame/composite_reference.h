// The four composite records' field tables, written out a second time, as
// text in the layout of the host interface's documentation, and parsed: the
// reference against which the plug-in's own tables and behaviour are
// checked. Nothing here uses the plug-in's table objects.
#ifndef TESTS_FRAME_COMPOSITE_REFERENCE_H
#define TESTS_FRAME_COMPOSITE_REFERENCE_H

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

struct Field {
  std::string source;  // two characters
  std::uint16_t owner;
  std::int16_t index;
  int offset;
  int word;
  char conversion;  // 'w' word, 'i' inverted, 'l' long

  std::uint32_t Tag() const;
  int Size() const { return conversion == 'l' ? 4 : 2; }
  bool SameSource(const Field& other) const {
    return source == other.source && owner == other.owner && index == other.index;
  }
};

struct Table {
  std::string name;  // "pfDP"
  std::uint32_t tag;
  int reportedSize;
  std::vector<Field> fields;  // by source key in load order, as the table lists them
  // The first row of each source key, in load order.
  std::vector<Field> Sources() const;
  // Word w of the source record of that key in the records a test holds:
  // SourceWord, except 0 for the source of an inverted field, so that the
  // field loads as 1 and saves back unchanged.
  std::uint16_t Word(const Field& source, int word) const;
};

const std::vector<Table>& Tables();
const Table& TableNamed(const std::string& name);

// The composite record's bytes from source records whose word w is
// table.Word(source, w); bytes no field covers hold `untouched`.
std::vector<std::uint8_t> Assemble(const Table& table, std::uint8_t untouched);
// Distinct for every source key and word, and never 0 or 1.
std::uint16_t SourceWord(const Field& source, int word);

}  // namespace reference

#endif  // TESTS_FRAME_COMPOSITE_REFERENCE_H
