// The exit statuses of fxhost, whatever the command.
#ifndef FXHOST_CLI_COMMANDS_EXIT_STATUS_H
#define FXHOST_CLI_COMMANDS_EXIT_STATUS_H

namespace fxhost::cli {

constexpr int kExitSuccess = 0;
// The user cancelled, the dialog refused the input, or the host or plug-in
// refused what the command asked of it.
constexpr int kExitCancelled = 1;
constexpr int kExitUsage = 2;  // bad usage or a bad file

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_EXIT_STATUS_H
