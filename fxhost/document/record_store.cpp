/*
 * Keeps the non-tempo data records in one map ordered by tag, owner and index, so each owner's
 * records of a tag form one contiguous run of keys. Admit checks the tag and size for both Put and
 * Create. Create and Delete renumber that run through Shift, while Put and Replace never move
 * other records.
 */
#include "fxhost/document/record_store.h"

#include <iterator>

#include "fxhost/document/layout_model.h"
#include "fxhost/document/record_text.h"

namespace fxhost {

namespace {

// The tag's top two bytes must be 'o' then 't'.
bool IsSourceTag(std::uint32_t tag) { return (tag >> 16) == ((std::uint32_t{'o'} << 8) | 't'); }

bool IsCompositeTag(std::uint32_t tag) {
  return tag == pf_DP || tag == pf_SI || tag == pf_MS || tag == pf_05;
}

}  // namespace

std::string RecordSizeRule::Describe() const {
  if (minimum == maximum) return std::to_string(minimum) + " bytes";
  // {12, 12} gives "12 bytes" and {252, 65536} gives "at least 252 bytes". {1, 65536} fails the
  // minimum test and gives "1 to 65536 bytes".
  if (maximum == RecordStore::kMaxRecordBytes && minimum > 1) {
    return "at least " + std::to_string(minimum) + " bytes";
  }
  return std::to_string(minimum) + " to " + std::to_string(maximum) + " bytes";
}

std::string RecordStore::RefusedTag(std::uint32_t tag) {
  // An empty result means the tag is allowed.
  if (tag == ot_TEMPO) return "tempo records belong in \"tempo\"";
  if (IsLayoutTag(tag)) return TagText(tag) + " is a record of the score's layout: it belongs in \"layout\"";
  if (IsCompositeTag(tag)) {
    return TagText(tag) +
           " is a composite record that the plug-in assembles from its source records; "
           "the host never holds it";
  }
  return {};
}

RecordSizeRule RecordStore::SizeRule(std::uint32_t tag) {
  constexpr int kSourceRecordBytes = FX_SOURCE_RECORD_WORDS * 2;
  if (IsSourceTag(tag)) return {kSourceRecordBytes, kSourceRecordBytes};
  if (tag == FX_TAG_FRETINSTRUMENT25_3) return {int{sizeof(EDTFretInstrument25_3)}, kMaxRecordBytes};
  return {1, kMaxRecordBytes};
}

Status RecordStore::Admit(std::uint32_t tag, std::size_t size) const {
  // A refused tag reports its reason before any size check.
  if (std::string why = RefusedTag(tag); !why.empty()) return Fail(why);
  const RecordSizeRule rule = SizeRule(tag);
  if (!rule.Allows(size)) {
    return Fail("a record of " + TagText(tag) + " holds " + rule.Describe() + ", not " +
                std::to_string(size));
  }
  return {};
}

const RecordBytes* RecordStore::Find(const RecordKey& key) const {
  const auto it = records_.find(key);
  return it == records_.end() ? nullptr : &it->second;
}

Status RecordStore::Put(const RecordKey& key, RecordBytes bytes) {
  if (Status admitted = Admit(key.tag, bytes.size()); !admitted) return admitted;
  // The index is 16-bit, so only a negative value can fall outside 0..32767.
  if (key.index < 0) return Fail("index " + std::to_string(key.index) + " is not from 0 to 32767");
  // emplace never overwrites, so an occupied key fails.
  if (!records_.emplace(key, std::move(bytes)).second) {
    return Fail("a record of " + TagText(key.tag) + " {" + std::to_string(key.owner) + ", " +
                std::to_string(key.index) + "} is there already");
  }
  return {};
}

void RecordStore::Shift(std::uint32_t tag, std::uint16_t owner, int from, int delta) {
  const auto first = records_.lower_bound(RecordKey{tag, owner, static_cast<std::int16_t>(from)});
  const auto last = records_.upper_bound(RecordKey{tag, owner, static_cast<std::int16_t>(kMaxIndex)});
  std::vector<std::pair<RecordKey, RecordBytes>> moved;
  // Records are lifted out and erased before reinsertion; shifting 3 to 4 while 4 is still present
  // would make emplace drop the record.
  for (auto it = first; it != last; ++it) moved.emplace_back(it->first, std::move(it->second));
  records_.erase(first, last);
  for (auto& [key, bytes] : moved) {
    RecordKey shifted = key;
    shifted.index = static_cast<std::int16_t>(key.index + delta);
    records_.emplace(shifted, std::move(bytes));
  }
}

int RecordStore::Create(std::uint32_t tag, std::uint16_t owner, int index, RecordBytes bytes) {
  // The reason for a refusal is dropped; only -1 reaches the caller.
  if (!Admit(tag, bytes.size())) return -1;
  const auto last = records_.upper_bound(RecordKey{tag, owner, static_cast<std::int16_t>(kMaxIndex)});
  // The element just before the owner's highest possible key is the owner's highest record only if
  // it has this tag and owner.
  const bool ownerHasRecords =
      last != records_.begin() && std::prev(last)->first.tag == tag && std::prev(last)->first.owner == owner;
  const int highest = ownerHasRecords ? std::prev(last)->first.index : -1;
  // For indexes 0, 1 and 2, -1 appends at 3. Inserting at 1 shifts 1 and 2 to 2 and 3. Inserting
  // at 10 leaves a gap and moves nothing.
  if (index == -1) index = highest + 1;
  if (index < 0 || index > kMaxIndex) return -1;
  if (highest >= index) {
    if (highest == kMaxIndex) return -1;  // the highest would move beyond the last index
    Shift(tag, owner, index, +1);
  }
  records_.emplace(RecordKey{tag, owner, static_cast<std::int16_t>(index)}, std::move(bytes));
  return index;
}

bool RecordStore::Replace(const RecordKey& key, const RecordBytes& bytes) {
  const auto it = records_.find(key);
  // A missing key or a different size leaves the record untouched.
  if (it == records_.end() || it->second.size() != bytes.size()) return false;
  it->second = bytes;
  return true;
}

bool RecordStore::Delete(const RecordKey& key) {
  if (records_.erase(key) == 0) return false;
  // Nothing lies above kMaxIndex, and from is at least 1, so no index goes below 0.
  if (key.index < kMaxIndex) Shift(key.tag, key.owner, key.index + 1, -1);
  return true;
}

}  // namespace fxhost
