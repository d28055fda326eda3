// fxhost serve: the plug-in in a web browser. A local HTTP server gives the
// page (web/) and its interface under /api/; each browser session gets a
// worker process of its own (fxhost worker), so that the plug-in never runs
// in the server and a session whose worker crashes or hangs ends alone.
#ifndef FXHOST_CLI_COMMANDS_SERVE_COMMAND_H
#define FXHOST_CLI_COMMANDS_SERVE_COMMAND_H

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace fxhost::cli {

struct ServeOptions {
  int port = 8080;
  std::string score;   // opened by each new session; empty: the demo
  std::string listen;  // an address to listen on besides loopback's
  int maxSessions = 8;
  double workerTimeout = 30;  // seconds a worker may take to answer
  double idleMinutes = 30;    // a session unused so long ends
  std::string webDir;         // the page; default: the build's
  std::string modulesDir;     // the page's npm packages; default: the build's
};

void AddServeOptions(CLI::App& command, ServeOptions& options);

// The worker processes are this program with these global options in front
// of "worker". The exit status.
int RunServe(const ServeOptions& options, const std::vector<std::string>& globalArgs);

}  // namespace fxhost::cli

#endif  // FXHOST_CLI_COMMANDS_SERVE_COMMAND_H
