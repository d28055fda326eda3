// A heap buffer whose length is chosen at run time, measured in bytes
// whatever the element type. The string holders build on it.
#ifndef STRINGS_VAR_LEN_STRUCT_H
#define STRINGS_VAR_LEN_STRUCT_H

#include <algorithm>
#include <cstring>

// N is carried for callers that instantiate the template with a tag value;
// the buffer itself does not depend on it.
template <typename T, unsigned long N>
class FinPIVarLenStruct {
 public:
  FinPIVarLenStruct() = default;
  // Owning a raw buffer: a copy would free it twice.
  FinPIVarLenStruct(const FinPIVarLenStruct&) = delete;
  FinPIVarLenStruct& operator=(const FinPIVarLenStruct&) = delete;

  // The virtual-table order (destructor, then Clear) is part of the layout
  // that outside code may rely on; keep it.
  virtual ~FinPIVarLenStruct() {
    FreeBytes(data);
    data = nullptr;
    size = 0;
  }

  // Zero-fills the whole buffer.
  virtual void Clear() {
    if (data != nullptr) std::memset(static_cast<void*>(data), 0, size);
  }

  // Gives the object a fresh buffer of the given byte length that keeps the
  // old content as far as it fits; 0 frees the buffer. True when a buffer is
  // held afterwards. The buffer is always new, so pointers into the old one
  // are invalid after any call.
  bool SetSize(unsigned long bytes) {
    if (bytes == 0) {
      FreeBytes(data);
      data = nullptr;
      size = 0;
      return false;
    }
    unsigned char* fresh = new unsigned char[bytes]();
    if (data != nullptr && size > 0) {
      std::memcpy(fresh, static_cast<const void*>(data), std::min(size, bytes));
      FreeBytes(data);
      data = reinterpret_cast<T*>(fresh);
      size = bytes;
      return true;
    }
    FreeBytes(data);
    data = reinterpret_cast<T*>(fresh);
    size = bytes;
    Clear();
    return data != nullptr;
  }

  T* data = nullptr;
  unsigned long size = 0;  // bytes, not elements; 0 exactly when data is null

 private:
  // The buffer was made as bytes, so it goes back as bytes.
  static void FreeBytes(T* buffer) { delete[] reinterpret_cast<unsigned char*>(buffer); }
};

#endif  // STRINGS_VAR_LEN_STRUCT_H
