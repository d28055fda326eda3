// What every command says the same way: refusals, warnings and the trace of
// the host calls the plug-in made.
#ifndef FXHOST_CLI_COMMANDS_COMMAND_OUTPUT_H
#define FXHOST_CLI_COMMANDS_COMMAND_OUTPUT_H

#include <ostream>
#include <string>
#include <vector>

namespace fxhost::cli {

// Writes "fxhost: <message>" to err and gives the status back.
int Refuse(std::ostream& err, int status, const std::string& message);
// A usage error: the message and where to read how to use fxhost; the
// status is kExitUsage.
int RefuseUsage(std::ostream& err, const std::string& message);
// Each line of a reader's or writer's warnings, as "fxhost: warning: ...".
void PrintWarnings(std::ostream& err, const std::vector<std::string>& warnings);
// The host calls kept since the trace was last cleared, under a heading.
void PrintHostCalls(std::ostream& log);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_COMMAND_OUTPUT_H
