// The score that the simulated host serves to a plug-in: measures with their
// durations, the tempo records of each measure, the host's other data records
// and the entries of each staff's measures, the current selection, and the
// score's layout.
//
// Measures are numbered from 1. Tempo records are kept per owner (the key's
// owner field, a measure number) in index order; a record whose owner is not a
// measure of the score (beyond its last measure) is kept as well, and the
// document says so. Every operation on one owner's records costs the same
// whatever the score's size: owners inside the score are a vector indexed by
// measure, owners beyond it a map.
#ifndef FXHOST_DOCUMENT_SCORE_DOCUMENT_H
#define FXHOST_DOCUMENT_SCORE_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "frame/host/fx_types.h"
#include "fxhost/base/export.h"
#include "fxhost/document/entry_store.h"
#include "fxhost/document/layout_model.h"
#include "fxhost/document/playback_order.h"
#include "fxhost/document/record_store.h"

namespace fxhost {

// The screens and menu bar a score file asks the host to show it on: screen
// frames as x, y of the bottom-left corner, width and height in points, y
// upward. Not part of the music; a host applies them when it opens the score.
struct DisplaySettings {
  struct Screen {
    double x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<std::vector<Screen>> screens;
  std::optional<double> menuBarHeight;
};

class FXHOST_API Document {
 public:
  // Measure numbers are signed 16-bit in the host interface.
  static constexpr int kMaxMeasures = 32767;
  // Record indexes are signed 16-bit: 0 to 32767.
  static constexpr int kMaxRecordsPerOwner = 32768;

  Document() = default;
  // A score of these measures (durations in EDU). More than kMaxMeasures
  // measures is a programming error: std::length_error.
  explicit Document(const std::vector<std::int32_t>& measureDurations);

  int MeasureCount() const { return static_cast<int>(durations_.size()); }
  // The duration in EDU of a measure of the score; 0 for any other number.
  std::int32_t MeasureDuration(int measure) const {
    return HasMeasure(measure) ? durations_[static_cast<std::size_t>(measure) - 1] : 0;
  }
  bool HasMeasure(int measure) const { return measure >= 1 && measure <= MeasureCount(); }
  // Adds a measure after the last one; records kept for that measure number
  // while it lay beyond the score become its records. False when the score
  // already has kMaxMeasures measures.
  bool AppendMeasure(std::int32_t duration);

  // Whether records of this owner lie beyond the score's last measure.
  bool IsBeyondScore(std::uint16_t owner) const { return owner > MeasureCount(); }

  // The owner's records in index order (empty when it has none).
  std::span<const EDTTempo> TempoRecords(std::uint16_t owner) const;
  int TempoRecordCount(std::uint16_t owner) const { return static_cast<int>(TempoRecords(owner).size()); }
  // The record at that index, or null.
  const EDTTempo* TempoRecord(std::uint16_t owner, int index) const;
  // Inserts the record before index (0 to the owner's count; -1 appends) and
  // returns its index; the records from there on move up one index. Refused
  // (-1) for owner 0, which is no measure, for any other index, and when the
  // owner already has kMaxRecordsPerOwner records.
  int InsertTempoRecord(std::uint16_t owner, int index, const EDTTempo& record);
  // Overwrites an existing record; false when there is none at that index.
  bool ReplaceTempoRecord(std::uint16_t owner, int index, const EDTTempo& record);
  // Removes a record; the records after it move down one index. False when
  // there is none at that index.
  bool DeleteTempoRecord(std::uint16_t owner, int index);
  void ClearTempoRecords();
  // All records of all owners.
  std::size_t TotalTempoRecordCount() const { return total_records_; }
  // The owners that hold records, ascending. Walks the whole score: for
  // saving and inspection, not for per-call work.
  std::vector<std::uint16_t> TempoOwners() const;

  // The current selection, if any.
  const std::optional<EREGION>& Selection() const { return selection_; }
  void Select(const EREGION& region) { selection_ = region; }
  void ClearSelection() { selection_.reset(); }

  const DisplaySettings& Display() const { return display_; }
  void SetDisplay(const DisplaySettings& display) { display_ = display; }

  // The score's layout: its own (from its file, or changed by a plug-in),
  // else the default layout for its measures (LayoutModel::Default).
  const LayoutModel& Layout() const;
  // The layout to change; a default layout becomes the score's own.
  LayoutModel& MutableLayout();
  bool HasOwnLayout() const { return layout_.has_value(); }
  void SetLayout(LayoutModel layout) { layout_ = std::move(layout); }
  // The host's other data records, by tag, owner and index.
  RecordStore& Records() { return records_; }
  const RecordStore& Records() const { return records_; }
  // The entries of each staff slot's measures.
  EntryStore& Entries() { return entries_; }
  const EntryStore& Entries() const { return entries_; }
  // What the score's repeats, endings and jumps say, and its printed tempo marks.
  const PlaybackMarks& Playback() const { return playback_; }
  void SetPlayback(PlaybackMarks marks) { playback_ = std::move(marks); }

 private:
  std::vector<EDTTempo>* MutableRecords(std::uint16_t owner);
  const std::vector<EDTTempo>* Records(std::uint16_t owner) const;
  void DropIfEmptyBeyondScore(std::uint16_t owner);

  std::vector<std::int32_t> durations_;
  std::vector<std::vector<EDTTempo>> in_score_;                  // [measure - 1]
  std::map<std::uint16_t, std::vector<EDTTempo>> beyond_score_;  // no empty entries
  std::size_t total_records_ = 0;
  std::optional<EREGION> selection_;
  DisplaySettings display_;
  std::optional<LayoutModel> layout_;
  mutable std::optional<LayoutModel> default_layout_;  // for default_layout_measures_ measures
  mutable int default_layout_measures_ = -1;
  RecordStore records_;
  EntryStore entries_;
  PlaybackMarks playback_;
};

}  // namespace fxhost

#endif  // FXHOST_DOCUMENT_SCORE_DOCUMENT_H
