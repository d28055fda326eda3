// The host's data records other than tempo records, as the score document
// keeps them: each a run of bytes under a tag, an owner and an index.
//
// Records of one tag and owner are numbered by index as the host numbers
// them: creating a record at an index moves those at and above it up one
// index, deleting one moves those above it down one, and creating at -1
// appends after the highest index. Indexes need not be contiguous: a score
// may hold record 15 of an owner without records 0 to 14.
//
// What the host knows of a tag's size (RequiredSize): every record whose tag
// begins with the characters 'o' 't' holds six 16-bit words (12 bytes); a
// record of tag FX_TAG_FRETINSTRUMENT25_3 holds at least 252 bytes (a later
// host may keep more). Records of other tags may have any size from 1 to
// kMaxRecordBytes. Tempo records and the layout's records (they have stores
// of their own) and the composite tags (the plug-in assembles those from
// their source records; the host never holds them) are not kept here.
#ifndef FXHOST_DOCUMENT_RECORD_STORE_H
#define FXHOST_DOCUMENT_RECORD_STORE_H

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/base/export.h"
#include "fxhost/base/result.h"

namespace fxhost {

struct RecordKey {
  std::uint32_t tag = 0;
  std::uint16_t owner = 0;
  std::int16_t index = 0;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison
  auto operator<=>(const RecordKey&) const = default;
};

using RecordBytes = std::vector<std::uint8_t>;

// How a tag's records must be sized.
struct RecordSizeRule {
  int minimum = 1;
  int maximum = 1;  // equal to minimum for a fixed size
  bool Allows(std::size_t size) const { return size >= std::size_t(minimum) && size <= std::size_t(maximum); }
  // "12 bytes", "at least 252 bytes", "1 to 65536 bytes"
  std::string Describe() const;
};

class FXHOST_API RecordStore {
 public:
  static constexpr int kMaxIndex = 32767;
  static constexpr int kMaxRecordBytes = 65536;

  // Why a tag cannot be kept here at all (tempo, composite), or empty.
  static std::string RefusedTag(std::uint32_t tag);
  static RecordSizeRule SizeRule(std::uint32_t tag);

  // The record at that key, or null.
  const RecordBytes* Find(const RecordKey& key) const;
  // Puts a record at exactly that key (a score file's record). Fails, with
  // the reason, for a tag the store refuses, a size the tag does not allow,
  // an index out of 0..kMaxIndex, or a key that already holds a record.
  Status Put(const RecordKey& key, RecordBytes bytes);
  // Creates a record before index (0..kMaxIndex; the records from there up
  // move up one index) or, for -1, after the owner's highest index; gives the
  // new record's index. Refused (-1) where Put would refuse the tag or size,
  // and when a record would move beyond kMaxIndex.
  int Create(std::uint32_t tag, std::uint16_t owner, int index, RecordBytes bytes);
  // Overwrites an existing record with bytes of the same size; false otherwise.
  bool Replace(const RecordKey& key, const RecordBytes& bytes);
  // Removes a record; those above it move down one index. False when there is none.
  bool Delete(const RecordKey& key);

  std::size_t Count() const { return records_.size(); }
  // Every record, ordered by tag, owner and index.
  const std::map<RecordKey, RecordBytes>& All() const { return records_; }

 private:
  Status Admit(std::uint32_t tag, std::size_t size) const;
  // Moves the owner's records from index `from` up by delta (+1 or -1).
  void Shift(std::uint32_t tag, std::uint16_t owner, int from, int delta);

  std::map<RecordKey, RecordBytes> records_;
};

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_RECORD_STORE_H
