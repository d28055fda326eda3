/*
 * Declares the run command's options on a CLI11 app, each bound to a RunOptions field, and turns
 * the tempo options into a dialog script addressed by the accelrit dialog's control ids. --dialog
 * and --dialog-file exclude each other and every tempo option, so a command line gives either a
 * script or tempo options, not both. ScriptFromOptions parses the tempo texts and writes the
 * clicks, settings and typing in the dialog's order, ending with OK or Cancel.
 */
#include "fxhost/cli/options/run_options.h"

#include "dialog/accelrit_controls.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/formats/score_formats.h"

namespace fxhost::cli {

void AddRunOptions(CLI::App& command, RunOptions& o) {
  // FileName and NonEmpty refuse "", since an empty string in RunOptions stands for an option not
  // given.
  command.add_option("--score", o.score, ScoreOptionHelp("open"))->check(FileName());
  command
      .add_option("--select", o.select,
                  "Region to select: 5-12 (whole measures, by their printed numbers), #3-#4 (by index), "
                  "5.3-8.1 (beat 3 of measure 5 to beat 1 of measure 8; 6/8 counts two dotted quarters), "
                  "5.2+1/2-6 (from halfway through beat 2), 1:512-2:3071 (EDU positions), 3:0-3:end, or "
                  "none; default: the whole score")
      ->check(NonEmpty());
  auto* dialog = command
                     .add_option("--dialog", o.dialogScript,
                                 "Dialog actions, separated by ';' (e.g. \"type 10 120; click 1\")")
                     ->check(NonEmpty());
  auto* dialogFile =
      command.add_option("--dialog-file", o.dialogFile, "File of dialog actions, one per line")
          ->check(FileName());
  // CLI11 refuses a command line that gives both.
  dialog->excludes(dialogFile);
  auto* start = command
                    .add_option("--start", o.start,
                                "Start tempo: beat unit (s e q h w, a dot for dotted) and count, e.g. q=60")
                    ->check(NonEmpty());
  auto* stop = command.add_option("--stop", o.stop, "Stop tempo, e.g. h.=40")->check(NonEmpty());
  auto* after = command
                    .add_option("--after", o.after,
                                "After the region: last (stop tempo on its last unit), next (stop tempo "
                                "after it), return (back to the start tempo after it)")
                    ->check(CLI::IsMember({"last", "next", "return"}));
  auto* remove = command.add_flag("--remove", o.remove,
                                  "Press Remove and answer Yes (then Cancel, unless tempos are given)");
  // Each tempo option excludes both script options, so mixing them fails at parsing instead of one
  // quietly taking over.
  for (auto* option : {start, stop, after, remove}) {
    option->excludes(dialog);
    option->excludes(dialogFile);
  }
  command
      .add_option("--notation", o.notation,
                  "What --out's MusicXML prints for the run: marks (\"accel.\" or \"rit.\" at the region's "
                  "start, a metronome mark where the new tempo holds) or hidden (nothing; every step plays "
                  "unprinted)")
      ->check(CLI::IsMember({"marks", "hidden"}));
  command.add_option("--format", o.format, "Output: table (readable) or json (the score document)")
      ->check(CLI::IsMember({"table", "json"}));
  command
      .add_option("--out", o.out,
                  "Write the score to this file: " + WritableFormatsText() +
                      "; MusicXML only for a score read from MusicXML. Written only when the run succeeds; a "
                      "symbolic "
                      "link is written through to its file")
      ->check(FileName());
  command
      .add_option("--midi", o.midi, "Write the score's tempo map to this MIDI file (1024 ticks a quarter)")
      ->check(FileName());
  command
      .add_option("--part", o.part,
                  "MusicXML part that --out writes the new tempo marks into: its id (P2), its number in "
                  "score order (2) or its name (Piano; in any case where none matches exactly); default: "
                  "the top part. Not for a JSON score or the demo score, which have no parts")
      ->check(NonEmpty());
  command.add_flag("--in-place", o.inPlace, "Allow --out to overwrite the --score file");
  command.add_flag("--dry-run", o.dryRun,
                   "Run the dialog and the plug-in and report what would change, but write neither --out nor "
                   "--midi and leave the score as it was; --plot still draws what the run would make");
  command.add_flag("--all", o.all, "List every tempo record in the tables, however many");
  command.add_flag("--trace", o.trace, "Print every host call the plug-in makes");
  command
      .add_option("--plot", o.plot,
                  "Draw the tempo against the printed measure numbers into this SVG file: the region and a "
                  "few measures either side of it")
      ->check(FileName());
  command.add_flag("--plot-whole", o.plotWhole, "Let --plot span the whole score");
  command
      .add_option("--dialog-picture", o.dialogPicture,
                  "Draw the plug-in's dialog, as it looked just before it closed, into this SVG file")
      ->check(FileName());
}

namespace {

// The leading space lets an id follow a verb directly: Id(5) is " 5".
std::string Id(short id) { return " " + std::to_string(id); }

// The unit's radio button is found as firstUnitButton plus the mark's unit: with 10, unit 2, box
// 15 and a dotted mark, the text is "click 12; set 15 on; ".
std::string UnitActions(const TempoMark& mark, short firstUnitButton, short dottedBox) {
  // A radio button click selects it whatever was selected; the dotted box is
  // set rather than clicked, because a click toggles whatever it showed.
  return "click " + std::to_string(firstUnitButton + mark.unit) + "; set " + std::to_string(dottedBox) +
         (mark.dotted ? " on" : " off") + "; ";
}

}  // namespace

Result<OptionScript> ScriptFromOptions(const RunOptions& o) {
  OptionScript result;
  if (!o.start.empty()) {
    const Result<TempoMark> start = ParseTempoMark(o.start);
    // A parse failure is prefixed with the option's name, so the message tells which tempo is
    // wrong.
    if (!start) return Fail("--start: " + start.error());
    result.start = *start;
  }
  if (!o.stop.empty()) {
    const Result<TempoMark> stop = ParseTempoMark(o.stop);
    if (!stop) return Fail("--stop: " + stop.error());
    result.stop = *stop;
  }
  std::string script;
  // Remove and its confirmation come first, before any tempo is typed.
  if (o.remove) script += "click" + Id(QKTM_ID_REMOVE) + "; answer yes; ";
  // Any tempo or --after means the dialog is confirmed with OK; --remove alone ends with Cancel,
  // and no options at all leave the script empty.
  const bool confirm = result.start || result.stop || !o.after.empty();
  if (result.start) {
    // --start q=60 alone gives the unit click, the dotted setting, "type" with the start tempo id
    // and 60, then the OK click.
    script += UnitActions(*result.start, QKTM_ID_START_UNIT0, QKTM_ID_START_DOTTED) + "type" +
              Id(QKTM_ID_START_TEMPO) + " " + std::to_string(result.start->count) + "; ";
  }
  if (result.stop) {
    script += UnitActions(*result.stop, QKTM_ID_STOP_UNIT0, QKTM_ID_STOP_DOTTED) + "type" +
              Id(QKTM_ID_STOP_TEMPO) + " " + std::to_string(result.stop->count) + "; ";
  }
  // --after is limited to these three values by its IsMember check, so at most one of these clicks
  // is added.
  if (o.after == "last") script += "click" + Id(QKTM_ID_AFTER0) + "; ";
  if (o.after == "next") script += "click" + Id(QKTM_ID_AFTER1) + "; ";
  if (o.after == "return") script += "click" + Id(QKTM_ID_AFTER2) + "; ";
  if (confirm) {
    script += "click" + Id(QKTM_ID_OK);
  } else if (o.remove) {
    script += "click" + Id(QKTM_ID_CANCEL);
  }
  result.script = script;
  return result;
}

}  // namespace fxhost::cli
