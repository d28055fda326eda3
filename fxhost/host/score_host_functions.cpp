/*
 * Exports the score-facing host functions: measure duration, the current selection, and the four
 * data-record calls. Each counts the call. Load and save then send layout tags to the layout
 * functions, serve tempo records here from the document, and pass every other tag to the record
 * store. Create and delete have no layout branch, so layout tags reach the record store there.
 * Each function answers 0 when there is no current document.
 */
#include "fxhost/host/score_host_functions.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/host/fx_functions.h"
#include "fxhost/base/export.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_call_text.h"
#include "fxhost/host/host_state.h"
#include "fxhost/host/layout_host_functions.h"
#include "fxhost/host/record_host_functions.h"

using fxhost::CurrentDocument;
using fxhost::HostCallTraceOn;
using fxhost::KeyText;
using fxhost::PointerText;
using fxhost::SizeText;
using fxhost::TagText;
using fxhost::TraceHostCall;

namespace {

// A tempo record is created or saved only from exactly this many bytes, and a load needs at least
// this much room.
constexpr int kTempoRecordSize = sizeof(EDTTempo);

// Only a buffer said to hold a whole record is read.
std::string TempoRecordTraceText(const void* data, int size) {
  if (data == nullptr) return "null";
  if (size < kTempoRecordSize) return "buffer";
  EDTTempo record;
  std::memcpy(&record, data, sizeof record);
  char text[48];
  std::snprintf(text, sizeof text, "{%d, %d, %d}", record.position, record.realTempo, record.base);
  return text;
}

void Fill(void* buffer, std::size_t size, const void* from, std::size_t length) {
  if (buffer == nullptr) return;
  // Zeroes all size bytes first, so anything past length reads 0, as does the whole buffer when
  // from is null; length must not exceed size.
  std::memset(buffer, 0, size);
  if (from != nullptr) std::memcpy(buffer, from, length);
}

}  // namespace

extern "C" {

FXHOST_API int FX_GetMeasureDuration(short zero, short measure, int version) {
  fxhost::CountHostCall();
  const fxhost::Document* document = CurrentDocument();
  // zero is only traced; measure alone picks the duration.
  const int duration = document != nullptr ? document->MeasureDuration(measure) : 0;
  TraceHostCall("FX_GetMeasureDuration(%d, %d, 0x%X) -> %d", zero, measure, static_cast<unsigned>(version),
                duration);
  return duration;
}

FXHOST_API short FX_GetCurERegions(void* regions, void* selection, void* extra, int version) {
  fxhost::CountHostCall();
  const fxhost::Document* document = CurrentDocument();
  const EREGION* region =
      document != nullptr && document->Selection().has_value() ? &*document->Selection() : nullptr;
  // The document holds at most one selection, so the count is 0 or 1.
  const std::int16_t count = region != nullptr ? 1 : 0;
  // The count fills the first two bytes of the count buffer, and Fill zeroes the rest.
  Fill(regions, fxhost::kRegionCountBufferSize, &count, sizeof count);
  // With no selection, region is null and the selection buffer is left all zero.
  Fill(selection, fxhost::kRegionBufferSize, region, sizeof(EREGION));
  Fill(extra, fxhost::kRegionExtraBufferSize, nullptr, 0);
  if (HostCallTraceOn()) {
    char selected[96] = "none";
    if (region != nullptr) {
      const EREGION r = *region;
      std::snprintf(selected, sizeof selected, "measure %d position %d to measure %d position %d",
                    r.startMeasure, r.startPosition, r.endMeasure, r.endPosition);
    }
    TraceHostCall("FX_GetCurERegions(%s, %s, %s, 0x%X) -> %d (%s)", PointerText(regions),
                  PointerText(selection), PointerText(extra), static_cast<unsigned>(version), count,
                  selected);
  }
  return count;
}

FXHOST_API short FX_LoadEData(unsigned int tag, EDataKey* key, void* data, int* size, int version) {
  fxhost::CountHostCall();
  // Layout tags are checked first, then every tag but tempo goes to the record store; only tempo
  // records are served below.
  if (fxhost::IsLayoutTag(tag)) return fxhost::LoadLayoutRecord(tag, key, data, size, version);
  if (tag != ot_TEMPO) return fxhost::records::Load(CurrentDocument(), tag, key, data, size, version);
  const std::string sizeBefore = HostCallTraceOn() ? SizeText(size) : std::string();
  const fxhost::Document* document = CurrentDocument();
  const EDTTempo* record = nullptr;
  if (tag == ot_TEMPO && key != nullptr && document != nullptr) {
    record = document->TempoRecord(key->owner, key->index);
  }
  short result = 0;
  if (record != nullptr) {
    if (data == nullptr) {
      // Existence query: the size, when asked for, is the record's.
      if (size != nullptr) *size = kTempoRecordSize;
      result = 1;
    } else if (size != nullptr && *size >= kTempoRecordSize) {
      std::memcpy(data, record, sizeof *record);
      *size = kTempoRecordSize;
      result = 1;
    }
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_LoadEData(%s, %s, %s, %s, 0x%X) -> %d%s%s", TagText(tag).c_str(), KeyText(key).c_str(),
                  PointerText(data), sizeBefore.c_str(), static_cast<unsigned>(version), result,
                  result != 0 && data != nullptr ? " " : "",
                  result != 0 && data != nullptr ? TempoRecordTraceText(data, kTempoRecordSize).c_str() : "");
  }
  return result;
}

FXHOST_API short FX_CreateEData(unsigned int tag, EDataKey* key, void* data, int size, int version) {
  fxhost::CountHostCall();
  // No layout branch here: layout tags are created in the record store.
  if (tag != ot_TEMPO) return fxhost::records::Create(CurrentDocument(), tag, key, data, size, version);
  const std::string keyBefore = HostCallTraceOn() ? KeyText(key) : std::string();
  fxhost::Document* document = CurrentDocument();
  short result = 0;
  // A tempo record is created only from a buffer of exactly its size.
  if (tag == ot_TEMPO && key != nullptr && data != nullptr && size == kTempoRecordSize &&
      document != nullptr) {
    EDTTempo record;
    std::memcpy(&record, data, sizeof record);
    // A negative index means the document refused the insert; the refusal is noted with the owner
    // and record, and the key stays as given.
    const int index = document->InsertTempoRecord(key->owner, key->index, record);
    if (index >= 0) {
      key->index = static_cast<std::int16_t>(index);
      result = 1;
    } else {
      fxhost::NoteRefusedTempoRecord(key->owner, record);
    }
  }
  if (HostCallTraceOn()) {
    char created[24] = "";
    if (result != 0) std::snprintf(created, sizeof created, " index %d", key->index);
    TraceHostCall("FX_CreateEData(%s, %s, %s, %d, 0x%X) -> %d%s", TagText(tag).c_str(), keyBefore.c_str(),
                  TempoRecordTraceText(data, size).c_str(), size, static_cast<unsigned>(version), result,
                  created);
  }
  return result;
}

FXHOST_API short FX_SaveEData(unsigned int tag, EDataKey* key, const void* data, int size, int version) {
  fxhost::CountHostCall();
  if (fxhost::IsLayoutTag(tag)) return fxhost::SaveLayoutRecord(tag, key, data, size, version);
  if (tag != ot_TEMPO) return fxhost::records::Save(CurrentDocument(), tag, key, data, size, version);
  fxhost::Document* document = CurrentDocument();
  short result = 0;
  if (tag == ot_TEMPO && key != nullptr && data != nullptr && size == kTempoRecordSize &&
      document != nullptr) {
    EDTTempo record;
    // The record is copied out of the caller's buffer before use, so the buffer need not be
    // aligned for EDTTempo.
    std::memcpy(&record, data, sizeof record);
    result = document->ReplaceTempoRecord(key->owner, key->index, record) ? 1 : 0;
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_SaveEData(%s, %s, %s, %d, 0x%X) -> %d", TagText(tag).c_str(), KeyText(key).c_str(),
                  TempoRecordTraceText(data, size).c_str(), size, static_cast<unsigned>(version), result);
  }
  return result;
}

FXHOST_API short FX_DeleteEData(unsigned int tag, EDataKey* key, int version) {
  fxhost::CountHostCall();
  // As with create, layout tags go to the record store.
  if (tag != ot_TEMPO) return fxhost::records::Delete(CurrentDocument(), tag, key, version);
  fxhost::Document* document = CurrentDocument();
  short result = 0;
  if (tag == ot_TEMPO && key != nullptr && document != nullptr) {
    result = document->DeleteTempoRecord(key->owner, key->index) ? 1 : 0;
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_DeleteEData(%s, %s, 0x%X) -> %d", TagText(tag).c_str(), KeyText(key).c_str(),
                  static_cast<unsigned>(version), result);
  }
  return result;
}

}  // extern "C"
