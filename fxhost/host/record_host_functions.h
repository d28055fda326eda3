// The data record functions (FX_LoadEData, FX_CreateEData, FX_SaveEData,
// FX_DeleteEData) for every tag but the tempo tag: they serve the document's
// record store (fxhost/document/record_store.h). The exported functions in
// score_host_functions.cpp count the call and hand every other tag here;
// these serve it and trace it. Internal to libfxhost.
//
//   load    data null: whether the record exists (and its size in *size).
//           Else *size is the caller's room: a record that fits is copied
//           whole (answer 1); a longer record is copied as far as the room
//           goes, and the answer is 0, as a host answers a caller built for
//           an older, shorter layout of the record. *size becomes the
//           record's size either way.
//   create  before key->index, or after the owner's last record for -1; the
//           new index is written back into key->index.
//   save    overwrites an existing record with as many bytes as it has.
//   delete  removes the record; those above it move down one index.
//
// Anything they cannot serve answers 0: a null key or record, no document, a
// missing record, a size the tag does not allow.
#ifndef FXHOST_HOST_RECORD_HOST_FUNCTIONS_H
#define FXHOST_HOST_RECORD_HOST_FUNCTIONS_H

#include "frame/host/fx_types.h"

namespace fxhost {

class Document;

namespace records {
short Load(Document* document, unsigned int tag, EDataKey* key, void* data, int* size, int version);
short Create(Document* document, unsigned int tag, EDataKey* key, const void* data, int size, int version);
short Save(Document* document, unsigned int tag, EDataKey* key, const void* data, int size, int version);
short Delete(Document* document, unsigned int tag, EDataKey* key, int version);
}  // namespace records

}  // namespace fxhost

#endif  // FXHOST_HOST_RECORD_HOST_FUNCTIONS_H
