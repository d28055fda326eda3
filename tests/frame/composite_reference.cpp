/*
 * Parses the four text tables below into Table and Field records and derives from them the bytes a
 * composite record should hold, without touching the plug-in's own table objects. Tables() parses
 * every table once, on first use, and keeps the result for the process; TableNamed looks one up by
 * name. SourceWord gives each source key and word a synthetic value, Table::Word substitutes 0
 * where an inverted field reads that word, and Assemble writes each field's value at its offset. A
 * test can therefore build the expected record with Assemble and the matching source records with
 * Table::Word.
 */
#include "tests/frame/composite_reference.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace reference {

namespace {

// One line per source key: characters, owner, index, then the fields as
// offset<-word, with " long" or " inverted" after a field of that kind.
// The pfMS field at offset 72 is a word of OM: the record's layout keeps
// PG word 3 at offset 74, so the field cannot be the long it would be by
// its size alone.
const char* const kTables[] = {
    "pfDP 72\n"
    "OA 0 0: 0<-0, 2<-1, 4<-4, 6<-5\n"
    "ON 0 0: 8<-1, 10<-2, 12<-3\n"
    "OB 0 1: 14<-4, 16<-5\n"
    "OB 0 2: 18<-2 long\n"
    "Ob 0 0: 22<-2, 24<-3\n"
    "OZ 0 0: 26<-2, 28<-3, 30<-4\n"
    "OD 0 0: 32<-3, 34<-1, 36<-4, 38<-0\n"
    "OG 0 0: 40<-3\n"
    "OK 0 0: 42<-3, 44<-5, 46<-4\n"
    "OK 0 1: 48<-0\n"
    "OQ 0 2: 50<-5\n"
    "OQ 0 3: 52<-0\n"
    "Os 0 1: 54<-0 long\n"
    "Ou 0 2: 58<-1, 62<-0\n"
    "Ou 0 0: 60<-0, 64<-1, 66<-2\n"
    "OU 0 2: 68<-5\n"
    "OU 0 3: 70<-0\n",

    "pfSI 54\n"
    "OB 0 1: 0<-3, 2<-2\n"
    "OB 0 2: 4<-0 long\n"
    "Ob 0 1: 8<-0 long\n"
    "Ob 0 0: 12<-0\n"
    "OG 0 0: 14<-1, 16<-0, 18<-5\n"
    "Ol 0 0: 20<-3, 28<-0, 32<-1\n"
    "Ol 0 1: 22<-1, 24<-2, 26<-3, 30<-4\n"
    "Ol 0 2: 34<-4 long\n"
    "Os 0 0: 38<-1, 40<-2, 42<-0, 44<-3, 46<-5\n"
    "Ot 0 4: 48<-2 long\n"
    "OU 0 2: 52<-4\n",

    "pfMS 108\n"
    "OB 0 1: 0<-0\n"
    "OB 0 0: 2<-0, 4<-1, 6<-2, 8<-4, 10<-5, 12<-3 inverted\n"
    "Ob 0 0: 14<-4, 16<-5, 18<-1\n"
    "OZ 0 0: 20<-5, 22<-0, 24<-1\n"
    "Ol 0 0: 26<-2\n"
    "OD 0 0: 28<-2\n"
    "OG 0 0: 30<-2, 32<-4\n"
    "OK 0 1: 34<-1, 42<-3, 102<-4\n"
    "OK 0 0: 36<-1, 38<-2, 40<-0\n"
    "Ou 0 1: 44<-4, 46<-2, 48<-3, 104<-5\n"
    "Os 0 1: 50<-2\n"
    "Oq 0 15: 52<-4 long\n"
    "Oq 0 16: 56<-0 long\n"
    "OT 0 0: 60<-3, 62<-4, 64<-5\n"
    "Or 0 0: 66<-2, 68<-1, 70<-0\n"
    "OM 0 0: 72<-0, 76<-2, 96<-5\n"
    "PG 65534 0: 74<-3\n"
    "Ol 0 2: 78<-0 long, 82<-2 long\n"
    "OY 0 2: 86<-0, 94<-4\n"
    "OY 0 1: 88<-1\n"
    "OY 0 0: 90<-0 long\n"
    "Os 0 0: 98<-4\n"
    "OZ 0 1: 100<-2\n",

    "pf05 24\n"
    "OR 0 0: 0<-3, 2<-2\n"
    "OK 0 1: 4<-2\n"
    "OZ 0 1: 6<-0, 8<-1\n"
    "OU 0 2: 10<-3\n"
    "OU 0 0: 12<-4\n"
    "OA 0 0: 14<-3\n"
    "Ot 0 0: 16<-0\n"
    "OQ 0 2: 18<-4, 20<-2 long\n",
};

// Packs the first four characters big-end first, so "pfDP" gives 'p' in the top byte and 'P' in
// the lowest; text must hold at least four characters.
std::uint32_t FourCC(const std::string& text) {
  return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
         (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// The first line gives the name and the reported size; each later line is one source key followed
// by its comma-separated fields, and each field becomes its own Field that copies the key.
Table Parse(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  Table table;
  std::istringstream head(line);
  head >> table.name >> table.reportedSize;
  // The tag is derived from the name, so a table's name and tag can never disagree.
  table.tag = FourCC(table.name);
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    std::istringstream key(line.substr(0, colon));
    Field base{};
    int owner = 0, index = 0;
    // Owner and index are read as int before narrowing, so "65534" in the PG row survives the read
    // and becomes owner 65534.
    key >> base.source >> owner >> index;
    base.owner = static_cast<std::uint16_t>(owner);
    base.index = static_cast<std::int16_t>(index);
    std::istringstream fields(line.substr(colon + 1));
    std::string item;
    while (std::getline(fields, item, ',')) {
      Field field = base;
      const auto arrow = item.find("<-");
      field.offset = std::stoi(item.substr(0, arrow));
      std::istringstream rest(item.substr(arrow + 2));
      std::string kind;
      // A field with no kind leaves kind empty and becomes a plain word; any other word that is
      // neither long nor inverted is rejected below.
      rest >> field.word >> kind;
      field.conversion = kind == "long" ? 'l' : kind == "inverted" ? 'i' : 'w';
      if (!kind.empty() && field.conversion == 'w') throw std::logic_error("unknown field kind " + kind);
      table.fields.push_back(field);
    }
  }
  return table;
}

}  // namespace

// For example, source "OB" gives the tag of "otOB".
std::uint32_t Field::Tag() const { return FourCC("ot" + source); }

// Only adjacent rows are compared, so this relies on the tables listing each key's rows together;
// a key that came back later would be listed twice.
std::vector<Field> Table::Sources() const {
  std::vector<Field> sources;
  for (const Field& field : fields) {
    if (sources.empty() || !sources.back().SameSource(field)) sources.push_back(field);
  }
  return sources;
}

// Any field marked inverted that reads this key and word zeroes the word for every field that
// reads it, so a source record built from Word loads the inverted field as 1.
std::uint16_t Table::Word(const Field& source, int word) const {
  for (const Field& field : fields) {
    if (field.conversion == 'i' && field.SameSource(source) && field.word == word) return 0;
  }
  return SourceWord(source, word);
}

// The lambda runs once, so a malformed table throws from the first call and every later call
// reuses the parsed vector.
const std::vector<Table>& Tables() {
  static const std::vector<Table> tables = [] {
    std::vector<Table> parsed;
    for (const char* text : kTables) parsed.push_back(Parse(text));
    return parsed;
  }();
  return tables;
}

const Table& TableNamed(const std::string& name) {
  for (const Table& table : Tables()) {
    if (table.name == name) return table;
  }
  // An unknown name throws rather than returning a default table.
  throw std::out_of_range(name);
}

// Six bits of the second
// character, five of the index, three of the word, one for the owner), and
// never 0 or 1: a field read from the wrong place shows.
std::uint16_t SourceWord(const Field& source, int word) {
  // For source "OB", index 1, word 2 and owner 0: (0x42-0x40)<<9 is 1024, 1<<4 is 16 and 2<<1 is
  // 4, so the word is 1044.
  return static_cast<std::uint16_t>(((source.source[1] - 0x40) << 9) | ((source.index & 0x1F) << 4) |
                                    (word << 1) | (source.owner != 0 ? 1 : 0));
}

// The vector starts out at reportedSize bytes, all set to untouched, so any byte no field writes
// keeps that value.
std::vector<std::uint8_t> Assemble(const Table& table, std::uint8_t untouched) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(table.reportedSize), untouched);
  for (const Field& field : table.fields) {
    const std::uint32_t word = table.Word(field, field.word);
    std::uint32_t value = word;
    if (field.conversion == 'i') value = word == 0 ? 1 : 0;
    // A long takes its low half from word w and its high half from word w+1 of the same source.
    if (field.conversion == 'l') value = word + 65536u * table.Word(field, field.word + 1);
    // Copies the first Size() bytes of value in the machine's byte order: two bytes for a word or
    // an inverted field, four for a long.
    std::memcpy(&bytes[static_cast<std::size_t>(field.offset)], &value,
                static_cast<std::size_t>(field.Size()));
  }
  return bytes;
}

}  // namespace reference
