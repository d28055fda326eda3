// Composite records: four record tags that the host never holds. The load
// binding assembles such a record from fields of several twelve-byte source
// records of the host, and the save binding spreads it back over them, so
// that a caller handles it as one record.
//
// Each composite tag has one table of fields, written as data: the field's
// source record (two characters and a key), its byte offset in the composite
// record, the index of the source word and its conversion. The rows of one
// source key stand together, and the keys in the order of their lowest field
// offset; load and save walk them in that order and ask the host for each
// source record once per call.
#ifndef FRAME_FINALEPDK_COMPOSITE_RECORDS_H
#define FRAME_FINALEPDK_COMPOSITE_RECORDS_H

#include <cstdint>
#include <span>

#include "frame/host/fx_types.h"

namespace fxpdk {

enum class FieldConversion : std::uint8_t {
  kWord,      // 2 bytes: the source word
  kInverted,  // 2 bytes: 1 when the source word is 0, else 0
  kLong,      // 4 bytes: source word w + 65536 * source word w+1
};

constexpr int FieldSize(FieldConversion conversion) { return conversion == FieldConversion::kLong ? 4 : 2; }

struct CompositeField {
  char source[3];  // the source record's two characters, as in "OA"
  std::uint16_t owner;
  std::int16_t index;
  std::uint8_t offset;  // in the composite record
  std::uint8_t word;    // 0 to 5 in the source record
  FieldConversion conversion;

  constexpr std::uint32_t SourceTag() const { return FX_SourceTag(source[0], source[1]); }
  constexpr bool SameSource(const CompositeField& other) const {
    return source[0] == other.source[0] && source[1] == other.source[1] && owner == other.owner &&
           index == other.index;
  }
};

struct CompositeTable {
  std::uint32_t tag;
  // What a load reports as the record's size. It may exceed the end of the
  // last field (see the pfMS table).
  std::int32_t reportedSize;
  std::span<const CompositeField> fields;
};

// The table of a composite tag, or null for any other tag.
const CompositeTable* FindCompositeTable(std::uint32_t tag);
// All four, for inspection.
std::span<const CompositeTable> CompositeTables();

// FX_LoadEData for a composite tag. size null: 0. Otherwise *size becomes the
// reported size (the caller's count is not checked: data is the whole
// record); data null is a size query (1). Else each source record is loaded
// and its fields written into data; a field whose source record failed to
// load reads 0. Always 1 from there, whatever the source loads answered.
short LoadCompositeRecord(const CompositeTable& table, void* data, int* size);

// FX_SaveEData for a composite tag at an interface version above
// kCompositeSaveMaxPassVersion. Null data, or a size below two bytes per field:
// 0, and the host is not asked. Otherwise each source record is loaded, the
// fields compared with it, and the record stored only when one of its fields
// changed; a source record that failed to load is not stored. Always 1 from
// there, whatever the host answered.
short SaveCompositeRecord(const CompositeTable& table, const void* data, int size);

// Saves at this interface version or below pass every tag to the host.
constexpr std::uint32_t kCompositeSaveMaxPassVersion = 0x07FFFFFF;

}  // namespace fxpdk

#endif  // FRAME_FINALEPDK_COMPOSITE_RECORDS_H
