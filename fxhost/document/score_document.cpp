/*
 * Keeps the score's measure durations and its tempo records per owner. Owners 1 to the measure
 * count live in in_score_, indexed by measure minus one; higher owners live in beyond_score_,
 * which holds no empty lists. Records and MutableRecords resolve an owner to whichever list holds
 * it, and every insert, replace and delete goes through them while total_records_ counts across
 * both. AppendMeasure moves an owner's list from the map into the vector once the score reaches
 * it. Layout returns the score's own layout, or a cached default rebuilt whenever the measure
 * count changes.
 */
#include "fxhost/document/score_document.h"

#include <stdexcept>
#include <utility>

namespace fxhost {

Document::Document(const std::vector<std::int32_t>& measureDurations) {
  if (measureDurations.size() > static_cast<std::size_t>(kMaxMeasures)) {
    throw std::length_error("a score has at most 32767 measures");
  }
  durations_ = measureDurations;
  // Each measure gets an empty list, so Records finds a list for every owner from 1 to the count.
  in_score_.resize(durations_.size());
}

bool Document::AppendMeasure(std::int32_t duration) {
  if (MeasureCount() >= kMaxMeasures) return false;
  durations_.push_back(duration);
  in_score_.emplace_back();
  // The new measure's number: with 3 measures, appending makes measure 4, and records kept under
  // owner 4 in beyond_score_ move into in_score_[3]. kMaxMeasures fits in 16 bits.
  const auto owner = static_cast<std::uint16_t>(MeasureCount());
  if (auto it = beyond_score_.find(owner); it != beyond_score_.end()) {
    in_score_.back() = std::move(it->second);
    beyond_score_.erase(it);
  }
  return true;
}

const std::vector<EDTTempo>* Document::Records(std::uint16_t owner) const {
  // Owners inside the score resolve to their slot even when it is empty. Owner 0 and higher owners
  // resolve only through the map, and give null when absent.
  if (owner >= 1 && owner <= MeasureCount()) return &in_score_[owner - 1u];
  auto it = beyond_score_.find(owner);
  return it == beyond_score_.end() ? nullptr : &it->second;
}

std::vector<EDTTempo>* Document::MutableRecords(std::uint16_t owner) {
  // Reuses the const lookup; casting the const away holds because this object is not const here.
  return const_cast<std::vector<EDTTempo>*>(std::as_const(*this).Records(owner));
}

void Document::DropIfEmptyBeyondScore(std::uint16_t owner) {
  // Slots inside the score stay, even when empty. Only map entries are dropped, so beyond_score_
  // never keeps an empty list.
  if (!IsBeyondScore(owner)) return;
  if (auto it = beyond_score_.find(owner); it != beyond_score_.end() && it->second.empty()) {
    beyond_score_.erase(it);
  }
}

std::span<const EDTTempo> Document::TempoRecords(std::uint16_t owner) const {
  const std::vector<EDTTempo>* records = Records(owner);
  if (records == nullptr) return {};
  return std::span<const EDTTempo>(records->data(), records->size());
}

const EDTTempo* Document::TempoRecord(std::uint16_t owner, int index) const {
  const std::vector<EDTTempo>* records = Records(owner);
  if (records == nullptr || index < 0 || static_cast<std::size_t>(index) >= records->size()) {
    return nullptr;
  }
  return &(*records)[static_cast<std::size_t>(index)];
}

int Document::InsertTempoRecord(std::uint16_t owner, int index, const EDTTempo& record) {
  if (owner == 0) return -1;
  std::vector<EDTTempo>* records = MutableRecords(owner);
  // Only owners beyond the score can be missing, and a missing owner counts as zero records.
  const int count = records == nullptr ? 0 : static_cast<int>(records->size());
  if (index == -1) index = count;
  // With 3 records, index -1 becomes 3 and appends, while index 4 or -2 is refused. An owner
  // already at 32768 records is refused too.
  if (index < 0 || index > count || count >= kMaxRecordsPerOwner) return -1;
  // The map entry is created only after every check passes, so a refused insert leaves no empty
  // list behind.
  if (records == nullptr) records = &beyond_score_[owner];
  records->insert(records->begin() + index, record);
  ++total_records_;
  return index;
}

bool Document::ReplaceTempoRecord(std::uint16_t owner, int index, const EDTTempo& record) {
  std::vector<EDTTempo>* records = MutableRecords(owner);
  if (records == nullptr || index < 0 || static_cast<std::size_t>(index) >= records->size()) {
    return false;
  }
  (*records)[static_cast<std::size_t>(index)] = record;
  return true;
}

bool Document::DeleteTempoRecord(std::uint16_t owner, int index) {
  std::vector<EDTTempo>* records = MutableRecords(owner);
  if (records == nullptr || index < 0 || static_cast<std::size_t>(index) >= records->size()) {
    return false;
  }
  records->erase(records->begin() + index);
  --total_records_;
  // The erase may have emptied a beyond-score owner's list, so its map entry goes as well.
  DropIfEmptyBeyondScore(owner);
  return true;
}

void Document::ClearTempoRecords() {
  // Lists are cleared, not removed, so in_score_ keeps one slot per measure.
  for (auto& records : in_score_) records.clear();
  beyond_score_.clear();
  total_records_ = 0;
}

std::vector<std::uint16_t> Document::TempoOwners() const {
  std::vector<std::uint16_t> owners;
  for (std::size_t i = 0; i < in_score_.size(); ++i) {
    if (!in_score_[i].empty()) owners.push_back(static_cast<std::uint16_t>(i + 1));
  }
  // Map keys all lie beyond the last measure, so this keeps the order ascending.
  for (const auto& [owner, records] : beyond_score_) owners.push_back(owner);
  return owners;
}

const LayoutModel& Document::Layout() const {
  if (layout_) return *layout_;
  // The default is cached in mutable members and rebuilt when the measure count differs from when
  // it was built, for example after AppendMeasure.
  if (!default_layout_ || default_layout_measures_ != MeasureCount()) {
    default_layout_ = LayoutModel::Default(MeasureCount());
    default_layout_measures_ = MeasureCount();
  }
  return *default_layout_;
}

LayoutModel& Document::MutableLayout() {
  // Copies the current layout, the default if the score has none, so later changes never touch the
  // cached default.
  if (!layout_) layout_ = Layout();
  return *layout_;
}

}  // namespace fxhost
