/*
 * Implements `fxhost frame`. It finds the plug-in's frame bindings by symbol name, opens the score
 * and loads one frame through the plug-in. It then applies the requested edits in a fixed order,
 * saves and frees the frame, and writes the score out. Entries are printed twice: first from the
 * loaded frame's EXENTRY array via Model, then from the document's stored frame after the save.
 * The host call trace runs from the load to the free. On exit, a failed write is reported before a
 * refused save, and a refused save before a refused edit.
 */
#include "fxhost/cli/commands/frame_command.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "frame/host/fx_functions.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/commands/exit_status.h"

namespace fxhost::cli {

namespace {

void PrintEntries(std::ostream& out, const std::vector<Entry>& entries) {
  // An empty list prints "(none)", and the loop below then prints nothing.
  if (entries.empty()) out << "  (none)\n";
  char text[48];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    // snprintf cuts a line at 47 characters and never writes past text's 48 bytes.
    std::snprintf(text, sizeof text, "  %5zu  flags 0x%02X ", i, static_cast<unsigned>(entry.flags));
    out << text;
    if (entry.notes.empty()) out << " rest";
    for (const Note& note : entry.notes) {
      std::snprintf(text, sizeof text, " %d [0x%08X]", note.id, note.flags);
      out << text;
    }
    out << "\n";
  }
}

std::vector<Entry> Model(const EXENTRY* entries, int count) {
  std::vector<Entry> model;
  for (int i = 0; i < count; ++i) {
    Entry entry;
    // An entry that FromExEntry cannot convert is still listed, with its notes cleared, so it
    // prints as a rest and the printed indexes still match positions in the frame.
    if (!FromExEntry(entries[i], &entry)) entry.notes.clear();
    model.push_back(entry);
  }
  return model;
}

// The plug-in's frame bindings, found in its module.
struct FrameBindings {
  FX_LoadTGF_t load;
  FX_InsertEXENTRY_t insert;
  FX_DeleteEXENTRY_t remove;
  FX_ReduceEntries_t reduce;
  FX_SaveTGF_t save;
  FX_FreeTGF_t free;
  unsigned char* restNotes;
};

Result<FrameBindings> FindBindings(const PluginModule& module) {
  FrameBindings b{};
  Status found;
  // find picks the binding's type from the slot's pointee type. A failed lookup leaves the slot
  // zeroed, and found keeps only the first failure.
  auto find = [&](auto* slot, const char* name) {
    auto binding = Binding<std::remove_pointer_t<decltype(slot)>>(module, name);
    if (binding) {
      *slot = *binding;
    } else if (found) {
      found = binding.failure();
    }
  };
  find(&b.load, "FX_LoadTGF");
  find(&b.insert, "FX_InsertEXENTRY");
  find(&b.remove, "FX_DeleteEXENTRY");
  find(&b.reduce, "FX_ReduceEntries");
  find(&b.save, "FX_SaveTGF");
  find(&b.free, "FX_FreeTGF");
  // restNotes is a byte inside the plug-in, bound like the functions but written through directly.
  find(&b.restNotes, "CanAddNoteRecordToRests");
  // If any binding is absent, the whole command is refused, naming the first one that failed.
  if (!found) return found.failure();
  return b;
}

}  // namespace

void AddFrameOptions(CLI::App& command, FrameOptions& o) {
  AddScoreCommandOptions(command, o.score);
  command.add_option("--slot", o.slot, "Staff slot, from 1")
      ->capture_default_str()
      ->check(CLI::Range(1, 32767));
  command.add_option("--measure", o.measure, "Measure, from 1")
      ->capture_default_str()
      ->check(CLI::Range(1, 32767));
  command.add_option("--insert", o.insert, "Insert a blank entry before this index (FX_InsertEXENTRY)");
  command.add_option("--delete", o.remove, "Delete the entry at this index (FX_DeleteEXENTRY)");
  command.add_flag(
      "--reduce", o.reduce,
      "Pass the frame through FX_ReduceEntries (the host then drops any entries beyond its count)");
  command
      .add_option("--rest-notes", o.restNotes,
                  "Set the plug-in's CanAddNoteRecordToRests first: on gives each rest a placeholder note "
                  "(the plug-in's default), off leaves rests without")
      ->check(CLI::IsMember({"on", "off"}));
  command.footer(
      "The frame is loaded, edited in the order insert, delete, reduce, saved (FX_SaveTGF) and freed, each "
      "through the plug-in's binding; the bindings that hand the frame to the host normalise it first.");
}

int RunFrameCommand(const FrameOptions& o, const PluginModule& module, std::ostream& out, std::ostream& err) {
  const Result<FrameBindings> bindings = FindBindings(module);
  if (!bindings) return Refuse(err, kExitUsage, bindings.error());
  const FrameBindings& b = *bindings;
  auto command = ScoreCommand::Open(o.score);
  if (!command) return Refuse(err, kExitUsage, command.error());
  Document& document = (*command)->document();
  // The plug-in's byte is written before any frame call is made; without --rest-notes it keeps the
  // plug-in's own value.
  if (!o.restNotes.empty()) *b.restNotes = o.restNotes == "on" ? 1 : 0;

  // The 1 to 32767 ranges checked on --slot and --measure keep these casts to short in range.
  const auto slot = static_cast<short>(o.slot);
  const auto measure = static_cast<short>(o.measure);
  const std::string where = "slot " + std::to_string(o.slot) + ", measure " + std::to_string(o.measure);
  (*command)->StartCalls();
  EFRAME frame{};
  // A zero result means the host did not load the frame; the trace is still closed so that the
  // calls already made are shown.
  if (b.load(&frame, slot, measure, 0, PDK_INTERFACE_VERSION) == 0) {
    (*command)->EndCalls(out);
    return Refuse(err, kExitCancelled, "the host did not load " + where + " (is it a measure of the score?)");
  }
  out << "Entries of " << where << " as the host gave them:\n";
  PrintEntries(out, Model(frame.entries, frame.entryCount));

  bool edited = true;
  // edited turns false when the first binding returns 0 and stays false after that.
  auto report = [&](const char* what, short result) {
    out << what << " -> " << result << "\n";
    edited = edited && result != 0;
  };
  // Insert runs before delete, so a --delete index counts the inserted entry: --insert 0 --delete
  // 0 inserts a blank entry at 0 and then deletes that same entry.
  if (o.insert)
    report("FX_InsertEXENTRY", b.insert(&frame, static_cast<short>(*o.insert), 1, PDK_INTERFACE_VERSION));
  if (o.remove)
    report("FX_DeleteEXENTRY", b.remove(&frame, static_cast<short>(*o.remove), 1, PDK_INTERFACE_VERSION));
  if (o.reduce) {
    // FX_ReduceEntries gives no result here, so it cannot mark the edit as refused.
    b.reduce(&frame, 0, PDK_INTERFACE_VERSION);
    out << "FX_ReduceEntries done\n";
  }
  const short saved = b.save(&frame, 0, PDK_INTERFACE_VERSION);
  out << "FX_SaveTGF -> " << saved << "\n";
  out << "Entries of " << where << " as the host "
      << (saved != 0 ? "stored them" : "keeps them (nothing stored)") << ":\n";
  // This listing reads the document rather than frame, so it shows what the host stored, or its
  // earlier entries when the save returned 0.
  PrintEntries(out, document.Entries().Frame(FrameKey{slot, measure}));
  b.free(&frame, PDK_INTERFACE_VERSION);
  (*command)->EndCalls(out);
  // The score is written out before the refusals below, so a refused save or edit still leaves the
  // output file written.
  if (Status written = (*command)->WriteOut(out); !written) return Refuse(err, kExitUsage, written.error());
  if (saved == 0) return Refuse(err, kExitCancelled, "the host refused to save " + where);
  if (!edited) return Refuse(err, kExitCancelled, "the host refused an edit of the frame");
  return kExitSuccess;
}

}  // namespace fxhost::cli
