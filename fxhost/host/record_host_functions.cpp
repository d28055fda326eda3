/*
 * Serves load, create, save and delete of data records from the document's record store, for the
 * tags the exported FX_ functions pass on. Each function checks for a document and a key, turns
 * the tag and key into a RecordKey, asks the store, and traces the call with the caller's
 * arguments. Create writes the store's new index back into the caller's key, so its trace captures
 * the key beforehand.
 */
#include "fxhost/host/record_host_functions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fxhost/document/record_text.h"
#include "fxhost/document/score_document.h"
#include "fxhost/host/host_call_text.h"
#include "fxhost/host/host_state.h"

namespace fxhost::records {

namespace {

// Tag, owner and index together name one record in the store.
RecordKey KeyOf(unsigned int tag, const EDataKey& key) { return RecordKey{tag, key.owner, key.index}; }

RecordBytes BytesOf(const void* data, int size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Copies exactly size bytes; callers pass only a size that Sized accepted.
  return RecordBytes(bytes, bytes + size);
}

bool Sized(const void* data, int size) {
  // Rejects null data, a zero or negative size, and any size above the store's limit before any
  // byte is read.
  return data != nullptr && size > 0 && size <= RecordStore::kMaxRecordBytes;
}

}  // namespace

short Load(Document* document, unsigned int tag, EDataKey* key, void* data, int* size, int version) {
  // Formatted before *size is overwritten with the record's size.
  const std::string sizeBefore = size == nullptr ? "null" : std::to_string(*size);
  const RecordBytes* record =
      document != nullptr && key != nullptr ? document->Records().Find(KeyOf(tag, *key)) : nullptr;
  short result = 0;
  std::string detail;
  if (record != nullptr && data == nullptr) {
    if (size != nullptr) *size = static_cast<int>(record->size());
    result = 1;
  } else if (record != nullptr && size != nullptr) {
    // A negative room counts as 0. Room 10 against a 16-byte record copies 10 bytes, sets *size to
    // 16 and answers 0, while room 20 copies all 16 and answers 1. A buffer with a null size
    // pointer gets nothing and answers 0.
    const auto room = static_cast<std::size_t>(std::max(*size, 0));
    const std::size_t copied = std::min(room, record->size());
    std::memcpy(data, record->data(), copied);
    *size = static_cast<int>(record->size());
    result = copied == record->size() ? 1 : 0;
    // Appended to, not prefixed (GCC 12 -O3 warns falsely of overlapping copies).
    detail.push_back(' ');
    if (result != 0) {
      detail += RecordBytesText(*record);
    } else {
      detail += "(a record of ";
      detail += std::to_string(record->size());
      detail += " bytes; ";
      detail += std::to_string(copied);
      detail += " copied)";
    }
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_LoadEData(%s, %s, %s, %s, 0x%X) -> %d%s", TagText(tag).c_str(), KeyText(key).c_str(),
                  data == nullptr ? "null" : "buffer", sizeBefore.c_str(), static_cast<unsigned>(version),
                  result, detail.c_str());
  }
  return result;
}

short Create(Document* document, unsigned int tag, EDataKey* key, const void* data, int size, int version) {
  // Taken before Create can rewrite key->index, so the trace shows the caller's key.
  const std::string keyBefore = KeyText(key);
  short result = 0;
  if (document != nullptr && key != nullptr && Sized(data, size)) {
    const int index = document->Records().Create(tag, key->owner, key->index, BytesOf(data, size));
    // A negative index from the store means the insert was refused; the key is then left as given.
    if (index >= 0) {
      key->index = static_cast<std::int16_t>(index);
      result = 1;
    }
  }
  if (HostCallTraceOn()) {
    // key is non-null whenever result is 1, so reading key->index here needs no separate check.
    const std::string created = result != 0 ? " index " + std::to_string(key->index) : std::string();
    TraceHostCall("FX_CreateEData(%s, %s, %s, %d, 0x%X) -> %d%s", TagText(tag).c_str(), keyBefore.c_str(),
                  Sized(data, size) ? RecordBytesText(BytesOf(data, size)).c_str() : "null", size,
                  static_cast<unsigned>(version), result, created.c_str());
  }
  return result;
}

short Save(Document* document, unsigned int tag, EDataKey* key, const void* data, int size, int version) {
  short result = 0;
  if (document != nullptr && key != nullptr && Sized(data, size)) {
    // The store's Replace decides success, and a false answer becomes 0.
    result = document->Records().Replace(KeyOf(tag, *key), BytesOf(data, size)) ? 1 : 0;
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_SaveEData(%s, %s, %s, %d, 0x%X) -> %d", TagText(tag).c_str(), KeyText(key).c_str(),
                  Sized(data, size) ? RecordBytesText(BytesOf(data, size)).c_str() : "null", size,
                  static_cast<unsigned>(version), result);
  }
  return result;
}

short Delete(Document* document, unsigned int tag, EDataKey* key, int version) {
  short result = 0;
  if (document != nullptr && key != nullptr) result = document->Records().Delete(KeyOf(tag, *key)) ? 1 : 0;
  // Traced without the HostCallTraceOn check that the other three make first.
  TraceHostCall("FX_DeleteEData(%s, %s, 0x%X) -> %d", TagText(tag).c_str(), KeyText(key).c_str(),
                static_cast<unsigned>(version), result);
  return result;
}

}  // namespace fxhost::records
