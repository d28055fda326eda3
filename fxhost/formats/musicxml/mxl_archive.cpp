/*
 * Unpacks the score file from a compressed MusicXML archive and writes archives back, using libzip
 * over memory buffers so no file on disk is touched. Each public function opens a buffer source,
 * opens an archive over it and takes an extra reference to the source, so that after zip_close the
 * same source can be read back as the new archive's bytes. Archives are held by owners that
 * discard them, so any early return drops pending changes. Reading looks up the container entry
 * first, takes the root file's path from it, then unpacks that one entry under a size cap.
 */
#include "fxhost/formats/musicxml/mxl_archive.h"

#include <zip.h>

#include <memory>

#include <pugixml.hpp>

namespace fxhost::musicxml {

namespace {

// zip_discard closes without writing, so an archive that was never passed to zip_close leaves its
// source as it was.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Finalizes the error after copying its text, so a caller that uses this must not call
// zip_error_fini on it again.
std::string ErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// The archive over a buffer; the source stays alive for writing back.
Result<Archive> OpenArchive(zip_source_t* source, int flags) {
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source, flags, &error);
  if (archive == nullptr) return Fail("not a readable zip archive (" + ErrorText(&error) + ")");
  zip_error_fini(&error);
  return Archive(archive);
}

// One entry, refused when it would unpack to more than max bytes. The size
// the archive states is checked first, then the bytes actually unpacked, so
// that a lying header cannot get past the cap.
Result<std::string> ReadEntry(zip_t* archive, const std::string& name, std::size_t max) {
  // The name is matched as given, with flags 0, so it must be the entry's path exactly as stored.
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
  if (index < 0) return Fail("the archive has no entry " + name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The stated size is trusted only when libzip marks it valid; with no valid size the read loop's
  // own count still enforces the cap.
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > max) {
    return Fail(name + " unpacks to " + std::to_string(stat.size) + " bytes, more than the " +
                std::to_string(max) + " bytes a score may have");
  }
  // The owner closes the entry on every return, including the failures inside the loop below.
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!file) return Fail("cannot unpack " + name + " (" + std::string(zip_strerror(archive)) + ")");
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      return Fail("cannot unpack " + name + " (" + std::string(zip_file_strerror(file.get())) + ")");
    }
    if (n == 0) break;
    // The cap is checked before appending, so the string never holds more than max bytes; with max
    // at 1 MiB the 17th full 64 KiB chunk is refused.
    if (bytes.size() + static_cast<std::size_t>(n) > max) {
      return Fail(name + " unpacks to more than the " + std::to_string(max) + " bytes a score may have");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// Only the first rootfile element is used; any further ones are ignored. The byte offset in a
// parse failure counts from the start of the container entry.
Result<std::string> RootFileName(const std::string& container) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(container.data(), container.size());
  if (!parsed) {
    return Fail("META-INF/container.xml: byte " + std::to_string(parsed.offset) + ": " +
                parsed.description());
  }
  const pugi::xml_node rootfile = document.child("container").child("rootfiles").child("rootfile");
  const std::string name = rootfile.attribute("full-path").value();
  if (name.empty()) return Fail("META-INF/container.xml names no root file (rootfiles/rootfile full-path)");
  return name;
}

// What libzip wrote into a buffer source.
Result<std::string> WrittenBytes(zip_source_t* buffer) {
  if (zip_source_open(buffer) != 0) return Fail("cannot read the written archive");
  std::string bytes;
  char chunk[65536];
  // Reads from the start of the written data until zip_source_read returns zero or less.
  for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  zip_source_close(buffer);
  return bytes;
}

}  // namespace

// A buffer shorter than four bytes gives a shorter view, which never equals the four-byte
// signature.
bool LooksLikeZip(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

Result<MxlRootFile> ReadMxlRootFile(std::string_view bytes, std::size_t maxUnpacked) {
  zip_error_t error;
  zip_error_init(&error);
  Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
  if (!source) return Fail("cannot read the archive (" + ErrorText(&error) + ")");
  zip_error_fini(&error);
  // ZIP_CHECKCONS asks libzip to check the archive's directory for consistency, so a damaged
  // archive is refused here rather than half read.
  Result<Archive> archive = OpenArchive(source.get(), ZIP_RDONLY | ZIP_CHECKCONS);
  if (!archive) return archive.failure();
  zip_source_keep(source.get());  // the archive holds a reference now; ours is released below

  // The container has its own smaller cap, kMaxContainerBytes, separate from the root file's
  // maxUnpacked.
  Result<std::string> container = ReadEntry(archive->get(), "META-INF/container.xml", kMaxContainerBytes);
  if (!container) return container.failure();
  Result<std::string> name = RootFileName(*container);
  if (!name) return name.failure();
  Result<std::string> root = ReadEntry(archive->get(), *name, maxUnpacked);
  if (!root) return root.failure();
  return MxlRootFile{*name, std::move(*root)};
}

Result<std::string> ReplaceMxlRootFile(std::string_view original, const std::string& rootName,
                                       std::string_view rootBytes) {
  zip_error_t error;
  zip_error_init(&error);
  // libzip writes the changed archive back into this buffer source.
  Source buffer(zip_source_buffer_create(original.data(), original.size(), 0, &error));
  if (!buffer) return Fail("cannot copy the archive (" + ErrorText(&error) + ")");
  zip_error_fini(&error);
  // Flags 0 open the archive for writing, so zip_close below writes the changed archive into the
  // buffer source.
  Result<Archive> archive = OpenArchive(buffer.get(), 0);
  if (!archive) return archive.failure();
  zip_source_keep(buffer.get());  // ours, to read the written archive from

  const zip_int64_t index = zip_name_locate(archive->get(), rootName.c_str(), 0);
  if (index < 0) return Fail("the archive has no entry " + rootName);
  // With freep 0 the replacement reads rootBytes in place, so that memory must stay alive until
  // zip_close, which happens within this function.
  zip_source_t* replacement = zip_source_buffer(archive->get(), rootBytes.data(), rootBytes.size(), 0);
  if (replacement == nullptr ||
      zip_file_replace(archive->get(), static_cast<zip_uint64_t>(index), replacement, 0) != 0) {
    // A source that zip_file_replace did not accept still belongs to the caller and is freed here.
    if (replacement != nullptr) zip_source_free(replacement);
    return Fail("cannot replace " + rootName + " (" + std::string(zip_strerror(archive->get())) + ")");
  }
  // If zip_close fails, the archive is still open and its owner discards it on return.
  if (zip_close(archive->get()) != 0) {
    return Fail("cannot write the archive (" + std::string(zip_strerror(archive->get())) + ")");
  }
  (void)archive->release();  // zip_close freed it

  return WrittenBytes(buffer.get());
}

// ZIP_TRUNCATE over an empty buffer starts an archive with no entries.
Result<std::string> NewMxlArchive(const std::string& rootName, std::string_view rootBytes) {
  zip_error_t error;
  zip_error_init(&error);
  Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return Fail("cannot make an archive (" + ErrorText(&error) + ")");
  zip_error_fini(&error);
  Result<Archive> archive = OpenArchive(buffer.get(), ZIP_TRUNCATE);
  if (!archive) return archive.failure();
  zip_source_keep(buffer.get());

  static constexpr std::string_view kMimetype = "application/vnd.recordare.musicxml";
  const std::string container =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container>\n  <rootfiles>\n    <rootfile full-path=\"" +
      rootName + "\" media-type=\"application/vnd.recordare.musicxml+xml\"/>\n  </rootfiles>\n</container>\n";
  // Entries are added in this order, which puts mimetype first in the written archive. The views
  // point at kMimetype, container and rootBytes, all of which outlive the zip_close below.
  const std::pair<std::string, std::string_view> entries[] = {
      {"mimetype", kMimetype}, {"META-INF/container.xml", container}, {rootName, rootBytes}};
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive->get(), bytes.data(), bytes.size(), 0);
    const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive->get(), name.c_str(), source, 0);
    if (index < 0) {
      if (source != nullptr) zip_source_free(source);
      return Fail("cannot add " + name + " to the archive (" + std::string(zip_strerror(archive->get())) +
                  ")");
    }
    // Readers find the mimetype entry by reading it unpacked at the archive's start.
    if (name == "mimetype")
      zip_set_file_compression(archive->get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // Compression and the new entries are applied only here; a failure leaves nothing written and
  // the owner discards the archive.
  if (zip_close(archive->get()) != 0) {
    return Fail("cannot write the archive (" + std::string(zip_strerror(archive->get())) + ")");
  }
  (void)archive->release();
  return WrittenBytes(buffer.get());
}

}  // namespace fxhost::musicxml
