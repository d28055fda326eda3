#include "frame/finalepdk/composite_records.h"

#include <cstring>

#include "frame/finalepdk/host_function.h"

namespace fxpdk {

namespace {

constexpr FieldConversion W = FieldConversion::kWord;
constexpr FieldConversion I = FieldConversion::kInverted;
constexpr FieldConversion L = FieldConversion::kLong;

// Source, owner, index, offset, word, conversion; one line per source key.
// clang-format off
constexpr CompositeField kDP[] = {
    {"OA", 0, 0, 0, 0, W}, {"OA", 0, 0, 2, 1, W}, {"OA", 0, 0, 4, 4, W}, {"OA", 0, 0, 6, 5, W},
    {"ON", 0, 0, 8, 1, W}, {"ON", 0, 0, 10, 2, W}, {"ON", 0, 0, 12, 3, W},
    {"OB", 0, 1, 14, 4, W}, {"OB", 0, 1, 16, 5, W},
    {"OB", 0, 2, 18, 2, L},
    {"Ob", 0, 0, 22, 2, W}, {"Ob", 0, 0, 24, 3, W},
    {"OZ", 0, 0, 26, 2, W}, {"OZ", 0, 0, 28, 3, W}, {"OZ", 0, 0, 30, 4, W},
    {"OD", 0, 0, 32, 3, W}, {"OD", 0, 0, 34, 1, W}, {"OD", 0, 0, 36, 4, W}, {"OD", 0, 0, 38, 0, W},
    {"OG", 0, 0, 40, 3, W},
    {"OK", 0, 0, 42, 3, W}, {"OK", 0, 0, 44, 5, W}, {"OK", 0, 0, 46, 4, W},
    {"OK", 0, 1, 48, 0, W},
    {"OQ", 0, 2, 50, 5, W},
    {"OQ", 0, 3, 52, 0, W},
    {"Os", 0, 1, 54, 0, L},
    {"Ou", 0, 2, 58, 1, W}, {"Ou", 0, 2, 62, 0, W},
    {"Ou", 0, 0, 60, 0, W}, {"Ou", 0, 0, 64, 1, W}, {"Ou", 0, 0, 66, 2, W},
    {"OU", 0, 2, 68, 5, W},
    {"OU", 0, 3, 70, 0, W},
};

constexpr CompositeField kSI[] = {
    {"OB", 0, 1, 0, 3, W}, {"OB", 0, 1, 2, 2, W},
    {"OB", 0, 2, 4, 0, L},
    {"Ob", 0, 1, 8, 0, L},
    {"Ob", 0, 0, 12, 0, W},
    {"OG", 0, 0, 14, 1, W}, {"OG", 0, 0, 16, 0, W}, {"OG", 0, 0, 18, 5, W},
    {"Ol", 0, 0, 20, 3, W}, {"Ol", 0, 0, 28, 0, W}, {"Ol", 0, 0, 32, 1, W},
    {"Ol", 0, 1, 22, 1, W}, {"Ol", 0, 1, 24, 2, W}, {"Ol", 0, 1, 26, 3, W}, {"Ol", 0, 1, 30, 4, W},
    {"Ol", 0, 2, 34, 4, L},
    {"Os", 0, 0, 38, 1, W}, {"Os", 0, 0, 40, 2, W}, {"Os", 0, 0, 42, 0, W}, {"Os", 0, 0, 44, 3, W},
        {"Os", 0, 0, 46, 5, W},
    {"Ot", 0, 4, 48, 2, L},
    {"OU", 0, 2, 52, 4, W},
};

// The OM field at offset 72 is one word (OM word 0), not a long over OM
// words 0 and 1: the PG field at offset 74 would overlap a long's high half,
// and a save of bytes 72..75 as one long would carry the PG value into OM
// word 1. As one word, a load still leaves OM word 0 in bytes 72..73 and PG
// word 3 in bytes 74..75, and a save writes each value back into the record
// it came from. OM word 1 is no field. The record keeps its reported size of
// 108 bytes; its fields end at 106, and bytes 106..107 are never written.
constexpr CompositeField kMS[] = {
    {"OB", 0, 1, 0, 0, W},
    {"OB", 0, 0, 2, 0, W}, {"OB", 0, 0, 4, 1, W}, {"OB", 0, 0, 6, 2, W}, {"OB", 0, 0, 8, 4, W},
        {"OB", 0, 0, 10, 5, W}, {"OB", 0, 0, 12, 3, I},
    {"Ob", 0, 0, 14, 4, W}, {"Ob", 0, 0, 16, 5, W}, {"Ob", 0, 0, 18, 1, W},
    {"OZ", 0, 0, 20, 5, W}, {"OZ", 0, 0, 22, 0, W}, {"OZ", 0, 0, 24, 1, W},
    {"Ol", 0, 0, 26, 2, W},
    {"OD", 0, 0, 28, 2, W},
    {"OG", 0, 0, 30, 2, W}, {"OG", 0, 0, 32, 4, W},
    {"OK", 0, 1, 34, 1, W}, {"OK", 0, 1, 42, 3, W}, {"OK", 0, 1, 102, 4, W},
    {"OK", 0, 0, 36, 1, W}, {"OK", 0, 0, 38, 2, W}, {"OK", 0, 0, 40, 0, W},
    {"Ou", 0, 1, 44, 4, W}, {"Ou", 0, 1, 46, 2, W}, {"Ou", 0, 1, 48, 3, W}, {"Ou", 0, 1, 104, 5, W},
    {"Os", 0, 1, 50, 2, W},
    {"Oq", 0, 15, 52, 4, L},
    {"Oq", 0, 16, 56, 0, L},
    {"OT", 0, 0, 60, 3, W}, {"OT", 0, 0, 62, 4, W}, {"OT", 0, 0, 64, 5, W},
    {"Or", 0, 0, 66, 2, W}, {"Or", 0, 0, 68, 1, W}, {"Or", 0, 0, 70, 0, W},
    {"OM", 0, 0, 72, 0, W}, {"OM", 0, 0, 76, 2, W}, {"OM", 0, 0, 96, 5, W},
    {"PG", 0xFFFE, 0, 74, 3, W},
    {"Ol", 0, 2, 78, 0, L}, {"Ol", 0, 2, 82, 2, L},
    {"OY", 0, 2, 86, 0, W}, {"OY", 0, 2, 94, 4, W},
    {"OY", 0, 1, 88, 1, W},
    {"OY", 0, 0, 90, 0, L},
    {"Os", 0, 0, 98, 4, W},
    {"OZ", 0, 1, 100, 2, W},
};

constexpr CompositeField k05[] = {
    {"OR", 0, 0, 0, 3, W}, {"OR", 0, 0, 2, 2, W},
    {"OK", 0, 1, 4, 2, W},
    {"OZ", 0, 1, 6, 0, W}, {"OZ", 0, 1, 8, 1, W},
    {"OU", 0, 2, 10, 3, W},
    {"OU", 0, 0, 12, 4, W},
    {"OA", 0, 0, 14, 3, W},
    {"Ot", 0, 0, 16, 0, W},
    {"OQ", 0, 2, 18, 4, W}, {"OQ", 0, 2, 20, 2, L},
};
// clang-format on

// What load and save rely on, checked when the tables are compiled: each
// source key's rows stand together (so that its record is loaded once), the
// keys come in the order of their lowest offset, every field lies inside
// the reported size, no two fields share a byte, and every word is one of
// the source record's six.
constexpr bool WellFormed(std::span<const CompositeField> fields, int reportedSize) {
  int previousLowest = -1;
  for (std::size_t begin = 0; begin < fields.size();) {
    std::size_t end = begin + 1;
    while (end < fields.size() && fields[end].SameSource(fields[begin])) ++end;
    int lowest = fields[begin].offset;
    for (std::size_t i = begin; i < end; ++i) lowest = fields[i].offset < lowest ? fields[i].offset : lowest;
    if (lowest <= previousLowest) return false;
    previousLowest = lowest;
    for (std::size_t later = end; later < fields.size(); ++later) {
      if (fields[later].SameSource(fields[begin])) return false;
    }
    begin = end;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const CompositeField& f = fields[i];
    const int size = FieldSize(f.conversion);
    if (f.offset + size > reportedSize) return false;
    if (f.word + size / 2 > FX_SOURCE_RECORD_WORDS) return false;
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      const int otherSize = FieldSize(fields[j].conversion);
      if (f.offset < fields[j].offset + otherSize && fields[j].offset < f.offset + size) return false;
    }
  }
  return true;
}

static_assert(WellFormed(kDP, 72));
static_assert(WellFormed(kSI, 54));
static_assert(WellFormed(kMS, 108));
static_assert(WellFormed(k05, 24));

constexpr CompositeTable kTables[] = {
    {pf_DP, 72, kDP},
    {pf_SI, 54, kSI},
    {pf_MS, 108, kMS},
    {pf_05, 24, k05},
};

using SourceWords = std::uint16_t[FX_SOURCE_RECORD_WORDS];

// Calls visit with the rows of each source key in turn.
template <typename Visit>
void ForEachSource(std::span<const CompositeField> fields, Visit visit) {
  for (std::size_t begin = 0; begin < fields.size();) {
    std::size_t end = begin + 1;
    while (end < fields.size() && fields[end].SameSource(fields[begin])) ++end;
    visit(fields.subspan(begin, end - begin));
    begin = end;
  }
}

// Loads the source record of the row's key into words; false when the host
// did not give it.
bool LoadSource(const CompositeField& row, SourceWords& words) {
  std::memset(words, 0, sizeof words);
  EDataKey key{row.owner, row.index};
  int count = sizeof words;
  return forward::FX_LoadEData(row.SourceTag(), &key, words, &count, PDK_INTERFACE_VERSION) != 0;
}

// The field's value in the composite record, from its source words.
std::uint32_t CompositeValue(const CompositeField& field, const SourceWords& words) {
  const std::uint16_t word = words[field.word];
  switch (field.conversion) {
    case FieldConversion::kWord: return word;
    case FieldConversion::kInverted: return word == 0 ? 1 : 0;
    case FieldConversion::kLong: return word + 65536u * words[field.word + 1];
  }
  return 0;
}

void WriteField(void* data, const CompositeField& field, std::uint32_t value) {
  auto* at = static_cast<unsigned char*>(data) + field.offset;
  if (FieldSize(field.conversion) == 4) {
    std::memcpy(at, &value, 4);
  } else {
    const auto half = static_cast<std::uint16_t>(value);
    std::memcpy(at, &half, 2);
  }
}

std::uint32_t ReadField(const void* data, const CompositeField& field) {
  const auto* at = static_cast<const unsigned char*>(data) + field.offset;
  if (FieldSize(field.conversion) == 4) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
  }
  std::uint16_t half;
  std::memcpy(&half, at, 2);
  return half;
}

// Puts the field's source form into words; true when that changed them.
bool PutSourceForm(const CompositeField& field, std::uint32_t value, SourceWords& words) {
  std::uint16_t form[2] = {static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(value >> 16)};
  if (field.conversion == FieldConversion::kInverted) form[0] = form[0] == 0 ? 1 : 0;
  bool changed = false;
  for (int i = 0; i < FieldSize(field.conversion) / 2; ++i) {
    if (words[field.word + i] != form[i]) {
      words[field.word + i] = form[i];
      changed = true;
    }
  }
  return changed;
}

}  // namespace

const CompositeTable* FindCompositeTable(std::uint32_t tag) {
  for (const CompositeTable& table : kTables) {
    if (table.tag == tag) return &table;
  }
  return nullptr;
}

std::span<const CompositeTable> CompositeTables() { return kTables; }

short LoadCompositeRecord(const CompositeTable& table, void* data, int* size) {
  if (size == nullptr) return 0;
  *size = table.reportedSize;
  if (data == nullptr) return 1;
  ForEachSource(table.fields, [data](std::span<const CompositeField> rows) {
    SourceWords words;
    // A field of a record that failed to load holds 0, whatever its conversion.
    const bool loaded = LoadSource(rows.front(), words);
    for (const CompositeField& field : rows)
      WriteField(data, field, loaded ? CompositeValue(field, words) : 0);
  });
  return 1;
}

short SaveCompositeRecord(const CompositeTable& table, const void* data, int size) {
  if (data == nullptr) return 0;
  if (size < 2 * static_cast<int>(table.fields.size())) return 0;
  ForEachSource(table.fields, [data](std::span<const CompositeField> rows) {
    SourceWords words;
    // Storing a record the host did not give would put zeros over its words.
    if (!LoadSource(rows.front(), words)) return;
    bool changed = false;
    for (const CompositeField& field : rows) changed |= PutSourceForm(field, ReadField(data, field), words);
    if (!changed) return;
    EDataKey key{rows.front().owner, rows.front().index};
    (void)forward::FX_SaveEData(rows.front().SourceTag(), &key, words, sizeof words, PDK_INTERFACE_VERSION);
  });
  return 1;
}

}  // namespace fxpdk
