/*
 * Writes fxhost's refusals and warnings to a given stream, each with the "fxhost: " prefix, and
 * lists the host call trace kept in the shared host state.
 */
#include "fxhost/cli/commands/command_output.h"

#include "fxhost/cli/commands/exit_status.h"
#include "fxhost/host/host_state.h"

namespace fxhost::cli {

int Refuse(std::ostream& err, int status, const std::string& message) {
  err << "fxhost: " << message << "\n";
  return status;
}

int RefuseUsage(std::ostream& err, const std::string& message) {
  err << "fxhost: " << message << " (see 'fxhost --help')\n";
  return kExitUsage;
}

void PrintWarnings(std::ostream& err, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) err << "fxhost: warning: " << warning << "\n";
}

void PrintHostCalls(std::ostream& log) {
  // The trace is read twice, once for its count and once for its lines; nothing here clears it.
  log << "\nHost calls (" << HostCallTrace().size() << "):\n";
  for (const std::string& line : HostCallTrace()) log << "  " << line << "\n";
}

}  // namespace fxhost::cli
