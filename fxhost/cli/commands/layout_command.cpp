/*
 * Implements `fxhost layout`. It loads the given score or the demo, loads the toolbox companion
 * module and binds it to the host version the plug-in recorded. It then makes the score the
 * current document in a front window and surveys its layout through the toolbox's functions. The
 * survey is printed as a table or as JSON and can also be drawn to an SVG file. With --trace, the
 * host calls made during the survey are listed.
 */
#include "fxhost/cli/commands/layout_command.h"

#include <cstdio>
#include <ostream>

#include "fxhost/base/file_io.h"
#include "fxhost/cli/commands/command_output.h"
#include "fxhost/cli/commands/exit_status.h"
#include "fxhost/cli/commands/score_loading.h"
#include "fxhost/cli/modules/plugin_host.h"
#include "fxhost/cli/modules/toolbox_module.h"
#include "fxhost/cli/options/file_options.h"
#include "fxhost/cli/views/layout_listing.h"
#include "fxhost/cli/views/layout_picture.h"
#include "fxhost/cli/views/layout_survey.h"
#include "fxhost/dialogs/window_system.h"
#include "fxhost/host/host_state.h"
#include "fxhost/host/window_info.h"

namespace fxhost::cli {

namespace {

// The score as the host's current document in its front window, for as long
// as the command runs.
class OpenDocument {
 public:
  // The constructor sets the current document and the front window, and the destructor clears them
  // in reverse order, so the host holds no pointer to the document after the command ends.
  explicit OpenDocument(Document& document) : window_(HostDialogFrame(1200, 800), u"Score") {
    SetCurrentDocument(&document);
    SetFrontDocumentWindow(&window_);
  }
  ~OpenDocument() {
    SetFrontDocumentWindow(nullptr);
    SetCurrentDocument(nullptr);
  }
  OpenDocument(const OpenDocument&) = delete;
  OpenDocument& operator=(const OpenDocument&) = delete;

 private:
  appkit::Window window_;
};

// The host version the plug-in keeps from the version handshake.
Result<int> PluginHostVersion(const PluginModule& plugin) {
  using RawVersionProc = int (*)();
  // The symbol is looked up by name and called as a function with no arguments that returns int;
  // if the symbol is absent, the command is refused as a usage error.
  auto raw = reinterpret_cast<RawVersionProc>(plugin.Symbol("PDKTOOLS_RawFXTVersion"));
  if (raw == nullptr) return Fail("plug-in " + plugin.path() + " lacks PDKTOOLS_RawFXTVersion");
  return raw();
}

}  // namespace

void AddLayoutOptions(CLI::App& command, LayoutOptions& o) {
  command.add_option("--score", o.score, ScoreOptionHelp("open"))->check(FileName());
  command.add_option("--format", o.format, "Output: table (readable) or json (every answer by name)")
      ->check(CLI::IsMember({"table", "json"}));
  command.add_option("--svg", o.svg, "Draw the pages with their staff systems into this SVG file")
      ->check(FileName());
  command
      .add_option("--toolbox", o.toolbox,
                  "Toolbox companion to load; default: zirudid_toolbox.so beside the plug-in")
      ->check(FileName());
  command.add_flag("--trace", o.trace, "Print every host call the toolbox makes");
}

int RunLayout(const PluginModule& plugin, const LayoutOptions& options, std::ostream& out,
              std::ostream& err) {
  const std::string name = ScoreName(options.score);
  // The input files and the output file are checked together before anything is loaded.
  const Status files = CheckOutputFiles({{"--score", options.score}, {"--toolbox", options.toolbox}},
                                        {{"--svg", options.svg}});
  if (!files) return Refuse(err, kExitUsage, files.error());
  Result<LoadedScore> read = LoadScoreOrDemo(options.score);
  if (!read)
    return Refuse(err, kExitUsage, read.error() + "; fix the file or leave out --score for the demo");
  PrintWarnings(err, read->warnings);

  const std::string toolboxPath =
      options.toolbox.empty() ? ToolboxPathBeside(plugin.path()) : options.toolbox;
  Result<std::unique_ptr<ToolboxModule>> toolbox = ToolboxModule::Load(toolboxPath);
  if (!toolbox)
    return Refuse(err, kExitUsage,
                  toolbox.error() + "; build it with ./dev.sh build or name it with --toolbox");
  const Result<int> hostVersion = PluginHostVersion(plugin);
  if (!hostVersion) return Refuse(err, kExitUsage, hostVersion.error());
  // The toolbox is bound to the version read back from the plug-in, not to a value from the
  // command line.
  if (Status bound = (*toolbox)->Bind(*hostVersion); !bound) return Refuse(err, kExitUsage, bound.error());

  OpenDocument open(*read->document);
  // The trace is cleared and switched on only around the survey, so PrintHostCalls lists the
  // survey's calls alone.
  ClearHostCallTrace();
  SetHostCallTrace(options.trace);
  const LayoutSurvey survey = SurveyLayout((*toolbox)->functions());
  SetHostCallTrace(false);

  const bool json = options.format == "json";
  // With JSON on stdout, the trace and the picture notice go to stderr, so that stdout holds only
  // the JSON.
  std::ostream& log = json ? err : out;
  const auto version = static_cast<std::uint32_t>(*hostVersion);
  if (json) {
    out << LayoutJson(survey, name, version);
  } else {
    // A hostYear of 2001 or later is described as using the new host's 28-byte records, and
    // earlier years as using the old host's 20-byte records.
    out << "Layout of " << name << ", as the plug-in's score toolbox reads it (host version "
        << HexWord(version) << ", year " << survey.hostYear << ": "
        << (survey.hostYear >= 2001 ? "the new host's 28-byte staff system records"
                                    : "the old host's 20-byte staff system records and list entries")
        << ")\n";
    PrintLayoutTable(out, survey);
  }
  if (options.trace) PrintHostCalls(log);
  if (!options.svg.empty()) {
    // Any existing file at the path is replaced. A failed write is refused with kExitUsage even
    // though the listing has already been printed.
    const Status written = WriteFileReplacing(options.svg, LayoutSvg(survey, "Layout of " + name));
    if (!written) return Refuse(err, kExitUsage, written.error());
    log << "Picture written to " << options.svg << "\n";
  }
  return kExitSuccess;
}

}  // namespace fxhost::cli
