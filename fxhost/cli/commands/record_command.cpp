/*
 * Parses the record command line into a tag, a key, byte-offset edits and a save version, finds
 * the plug-in's FX_LoadEData and FX_SaveEData bindings, and only then opens the score.
 * RunRecordCommand asks the load binding for the record's size, loads it into a zeroed buffer of
 * that size and prints it as 16-bit words. Only when the load succeeds and edits were given does
 * it patch the buffer, save it and print a diff of the document's records taken before and after
 * the save. Every return after StartCalls is preceded by EndCalls, so the host-call report is
 * always closed.
 */
#include "fxhost/cli/commands/record_command.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>

#include "frame/host/fx_functions.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/commands/exit_status.h"
#include "fxhost/document/record_text.h"
#include "fxhost/host/host_call_text.h"
#include "fxhost/host/host_state.h"

namespace fxhost::cli {

namespace {

// One --set or --set-long change; SaveEdited copies the first width bytes of value's in-memory
// form to offset.
struct Edit {
  long offset;
  std::uint32_t value;
  int width;  // 2 or 4 bytes
};

// Accepts only text that std::stoll reads in full with base 0, so a 0x prefix means hex and a
// leading 0 means octal, and whose value lies in [low, high]. A parse error, trailing text, an
// empty string and an out-of-range number all give the same message. Example: "0x1F" gives 31,
// while "12abc" fails.
Result<long> Number(const std::string& text, long low, long high, const std::string& what) {
  try {
    std::size_t used = 0;
    const long long value = std::stoll(text, &used, 0);
    if (used == text.size() && value >= low && value <= high) return static_cast<long>(value);
  } catch (const std::exception&) {
  }
  return Fail(what + " '" + text + "' is not a number from " + std::to_string(low) + " to " +
              std::to_string(high));
}

// Splits at the first '=', so "4=0x10" gives offset 4 and value 16. The offset range only keeps a
// width-byte write within kMaxRecordBytes; whether it fits the loaded record is checked in
// SaveEdited, once the size is known.
Result<Edit> ParseEdit(const std::string& text, int width, const char* option) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) return Fail(std::string(option) + " " + text + ": expected OFFSET=VALUE");
  const Result<long> offset = Number(text.substr(0, equals), 0, RecordStore::kMaxRecordBytes - width,
                                     std::string(option) + " offset");
  if (!offset) return offset.failure();
  // Values may be given signed or unsigned: for width 2, both -1 and 65535 pass. The cast below
  // turns -1 into 0xFFFFFFFF, all of whose bytes are 0xFF.
  const long low = width == 2 ? -32768 : -2147483648L;
  const long high = width == 2 ? 65535 : 4294967295L;
  const Result<long> value = Number(text.substr(equals + 1), low, high, std::string(option) + " value");
  if (!value) return value.failure();
  return Edit{*offset, static_cast<std::uint32_t>(*value), width};
}

// The record as rows of eight 16-bit words, each row led by its byte offset.
void PrintWords(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
  out << "  offset     +0     +2     +4     +6     +8    +10    +12    +14\n";
  char cell[32];
  // Each row covers 16 bytes: a 252-byte record gives 16 rows, and the last one holds 12 bytes
  // (six words).
  for (std::size_t row = 0; row < bytes.size(); row += 16) {
    std::snprintf(cell, sizeof cell, "  %6zu", row);
    out << cell;
    for (std::size_t i = row; i < row + 16 && i < bytes.size(); i += 2) {
      // In an odd-sized record the final byte cannot form a word, so it is shown on its own.
      if (i + 1 < bytes.size()) {
        std::uint16_t word;
        // memcpy reads the word in the machine's byte order without an unaligned access.
        std::memcpy(&word, &bytes[i], 2);
        std::snprintf(cell, sizeof cell, " %6u", static_cast<unsigned>(word));
      } else {
        std::snprintf(cell, sizeof cell, " (byte %u)", static_cast<unsigned>(bytes[i]));
      }
      out << cell;
    }
    out << "\n";
  }
}

std::string KeyPhrase(const RecordKey& key) {
  const EDataKey dataKey{key.owner, key.index};
  return TagText(key.tag) + " " + KeyText(&dataKey);
}

// What the save did to the document's records.
void PrintStored(std::ostream& out, const std::map<RecordKey, RecordBytes>& before,
                 const std::map<RecordKey, RecordBytes>& after) {
  std::vector<std::string> lines;
  // Keys found only in after were created, and keys in both with different bytes were changed.
  // Keys found only in before are collected in a second pass, so deletions are listed last.
  for (const auto& [key, bytes] : after) {
    const auto old = before.find(key);
    if (old == before.end()) {
      lines.push_back(KeyPhrase(key) + ": created " + RecordBytesText(bytes));
    } else if (old->second != bytes) {
      lines.push_back(KeyPhrase(key) + ": " + RecordBytesText(old->second) + " -> " + RecordBytesText(bytes));
    }
  }
  for (const auto& [key, bytes] : before) {
    if (!after.contains(key)) lines.push_back(KeyPhrase(key) + ": deleted");
  }
  // The count line ends with a colon only when change lines follow, e.g. "The save changed 0 host
  // records."
  out << "The save changed " << lines.size() << (lines.size() == 1 ? " host record" : " host records")
      << (lines.empty() ? ".\n" : ":\n");
  for (const std::string& line : lines) out << "  " << line << "\n";
}

}  // namespace

void AddRecordOptions(CLI::App& command, RecordOptions& o) {
  AddScoreCommandOptions(command, o.score);
  command.add_option("tag", o.tag, "The record's tag: four characters (pfDP, otOA) or a number (0x4F156649)")
      ->required();
  command.add_option("--key", o.key, "The record's key OWNER,INDEX")->capture_default_str();
  // --set and --set-long keep every occurrence, so several edits can be given; ParseRequest checks
  // each one.
  command.add_option("--set", o.words, "Change the 16-bit word at a byte offset, OFFSET=VALUE, then save")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--set-long", o.longs, "Change the 32-bit value at a byte offset, OFFSET=VALUE, then save")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--save-version", o.saveVersion,
                  "Interface version the save passes (at 0x07FFFFFF or below the binding passes every tag on "
                  "to the host)")
      ->capture_default_str();
  command.footer(
      "The record is loaded through the plug-in's FX_LoadEData binding with the count that a size query "
      "answers (252 for 0x4F156649, the record's layout as the plug-in knows it). Composite tags pfDP, pfSI, "
      "pfMS and pf05 are assembled from the score's 'ot' source records.");
}

// Splits at the first comma, so "0,0,0" fails: its index part "0,0" is not read in full.
Result<EDataKey> ParseKey(const std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return Fail("--key " + text + ": expected OWNER,INDEX such as 0,0");
  const Result<long> owner = Number(text.substr(0, comma), 0, 65535, "--key owner");
  if (!owner) return owner.failure();
  const Result<long> index = Number(text.substr(comma + 1), -32768, 32767, "--key index");
  if (!index) return index.failure();
  // The ranges checked above fit uint16_t and int16_t, so the casts lose nothing.
  return EDataKey{static_cast<std::uint16_t>(*owner), static_cast<std::int16_t>(*index)};
}

namespace {

// What the command line asks of the record.
struct RecordRequest {
  std::uint32_t tag = 0;
  EDataKey key{};
  std::vector<Edit> edits;
  int saveVersion = 0;
};

Result<RecordRequest> ParseRequest(const RecordOptions& o) {
  RecordRequest request;
  const Result<std::uint32_t> tag = ParseTag(o.tag);
  if (!tag) return Fail("record tag: " + tag.error());
  request.tag = *tag;
  const Result<EDataKey> key = ParseKey(o.key);
  if (!key) return key.failure();
  request.key = *key;
  // All --set edits come before all --set-long edits, and SaveEdited applies them in that order.
  // Where two overlap, a --set-long value wins over a --set value, and within one option the later
  // edit wins.
  for (const auto& [texts, width, option] :
       {std::tuple{&o.words, 2, "--set"}, std::tuple{&o.longs, 4, "--set-long"}}) {
    for (const std::string& text : *texts) {
      const Result<Edit> edit = ParseEdit(text, width, option);
      if (!edit) return edit.failure();
      request.edits.push_back(*edit);
    }
  }
  const Result<long> saveVersion = Number(o.saveVersion, 0, 0xFFFFFFFFL, "--save-version");
  if (!saveVersion) return saveVersion.failure();
  request.saveVersion = static_cast<int>(*saveVersion);
  return request;
}

struct RecordBindings {
  FX_LoadEData_t load = nullptr;
  FX_SaveEData_t save = nullptr;
};

// Both bindings must be found before the score is opened; the first missing one decides the error.
Result<RecordBindings> FindRecordBindings(const PluginModule& module) {
  const auto load = Binding<FX_LoadEData_t>(module, "FX_LoadEData");
  if (!load) return load.failure();
  const auto save = Binding<FX_SaveEData_t>(module, "FX_SaveEData");
  if (!save) return save.failure();
  return RecordBindings{*load, *save};
}

std::string Calls(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " host call" : " host calls");
}

// The size the binding answers for the record (a fixed size for the tag the
// plug-in knows the layout of), or nothing when the score has no such record.
std::optional<int> RecordSize(const RecordBindings& b, const RecordRequest& r) {
  // For FX_TAG_FRETINSTRUMENT25_3 the size is the host's own struct size, with no call. Any other
  // tag is sized by a load with a null buffer, through which the binding writes its count.
  int count = sizeof(EDTFretInstrument25_3);
  if (r.tag == FX_TAG_FRETINSTRUMENT25_3) return count;
  // The binding gets a copy of the key, so whatever it writes there never reaches the request.
  EDataKey callKey = r.key;
  // A zero result means the score has no such record.
  if (b.load(r.tag, &callKey, nullptr, &count, PDK_INTERFACE_VERSION) == 0) return std::nullopt;
  return count;
}

// Loads the record into bytes, sized as the binding answered, and shows it.
short LoadRecord(std::ostream& out, const RecordBindings& b, const RecordRequest& r,
                 std::vector<std::uint8_t>& bytes) {
  // The difference in the host-call counter around the load is the number of host calls the
  // plug-in made from inside it.
  const std::uint64_t callsBefore = HostCallCount();
  EDataKey callKey = r.key;
  int counted = static_cast<int>(bytes.size());
  const short loaded = b.load(r.tag, &callKey, bytes.data(), &counted, PDK_INTERFACE_VERSION);
  out << "FX_LoadEData(" << TagText(r.tag) << ", " << KeyText(&r.key) << ", " << bytes.size() << " bytes) -> "
      << loaded << ", count now " << counted << "; the plug-in made " << Calls(HostCallCount() - callsBefore)
      << "\n";
  // The buffer is printed whatever the load returned; after a failed load it shows zeroes unless
  // the binding wrote into it.
  PrintWords(out, bytes);
  return loaded;
}

// Changes the loaded record as --set and --set-long ask, saves it and shows
// what the save did to the document's records.
Result<short> SaveEdited(std::ostream& out, const RecordBindings& b, const RecordRequest& r,
                         std::vector<std::uint8_t>& bytes, const Document& document) {
  for (const Edit& edit : r.edits) {
    // The offset was bounded only by kMaxRecordBytes; here it is checked against the record's real
    // size. Edits applied before a failing one stay in the buffer, but nothing is saved.
    if (edit.offset + edit.width > static_cast<long>(bytes.size())) {
      return Fail("offset " + std::to_string(edit.offset) + " lies beyond the record's " +
                  std::to_string(bytes.size()) + " bytes");
    }
    std::memcpy(&bytes[static_cast<std::size_t>(edit.offset)], &edit.value,
                static_cast<std::size_t>(edit.width));
  }
  // The snapshot is taken before the save, so PrintStored can show exactly what the save changed.
  const std::map<RecordKey, RecordBytes> before = document.Records().All();
  const std::uint64_t callsBefore = HostCallCount();
  EDataKey callKey = r.key;
  // The save passes --save-version, whereas the loads pass PDK_INTERFACE_VERSION.
  const short saved = b.save(r.tag, &callKey, bytes.data(), static_cast<int>(bytes.size()), r.saveVersion);
  out << "\nFX_SaveEData(" << TagText(r.tag) << ", " << KeyText(&r.key) << ", " << bytes.size()
      << " bytes) -> " << saved << "; the plug-in made " << Calls(HostCallCount() - callsBefore) << "\n";
  PrintStored(out, before, document.Records().All());
  return saved;
}

}  // namespace

int RunRecordCommand(const RecordOptions& o, const PluginModule& module, std::ostream& out,
                     std::ostream& err) {
  // Options and bindings are checked before the score is opened, so a usage error opens nothing.
  const Result<RecordRequest> request = ParseRequest(o);
  if (!request) return Refuse(err, kExitUsage, request.error());
  const Result<RecordBindings> bindings = FindRecordBindings(module);
  if (!bindings) return Refuse(err, kExitUsage, bindings.error());
  auto command = ScoreCommand::Open(o.score);
  if (!command) return Refuse(err, kExitUsage, command.error());

  (*command)->StartCalls();
  const std::optional<int> size = RecordSize(*bindings, *request);
  // A missing record still closes the host-call bracket before the refusal.
  if (!size) {
    (*command)->EndCalls(out);
    return Refuse(err, kExitCancelled,
                  "the score holds no record " + TagText(request->tag) + " " + KeyText(&request->key) + " (" +
                      o.score.score + ")");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
  const short loaded = LoadRecord(out, *bindings, *request, bytes);
  // 1 stands for a save that did not fail, so a run without edits, or with a failed load, passes
  // the save check below.
  short saved = 1;
  // Edits are saved only over a record that loaded.
  if (loaded != 0 && !request->edits.empty()) {
    const Result<short> save = SaveEdited(out, *bindings, *request, bytes, (*command)->document());
    if (!save) {
      (*command)->EndCalls(out);
      return Refuse(err, kExitUsage, save.error());
    }
    saved = *save;
  }
  (*command)->EndCalls(out);
  // The output is written before the load and save results decide the status, so a failed load or
  // save still writes its report; a write failure is reported first.
  if (Status written = (*command)->WriteOut(out); !written) return Refuse(err, kExitUsage, written.error());
  if (loaded == 0) return Refuse(err, kExitCancelled, "the load failed");
  if (saved == 0) return Refuse(err, kExitCancelled, "the save failed");
  return kExitSuccess;
}

}  // namespace fxhost::cli
