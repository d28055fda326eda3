// A host for the dialog tests: the host functions that the dialog helpers
// call, each writing one line per call into a log that the tests compare.
// It is registered under the host's bundle identifier before the first test,
// so the plug-in's own bindings find it.
#ifndef TESTS_DIALOG_RECORDING_HOST_H
#define TESTS_DIALOG_RECORDING_HOST_H

#include <map>
#include <string>
#include <vector>

#include "frame/host/fx_types.h"

namespace testhost {

// Calls so far, one line each: the function's name and its arguments. The
// dialog argument reads "dialog" when it is Dialog(), "null" when null.
std::vector<std::string>& Calls();
// The interface version of every call so far.
std::vector<int>& Versions();
// The measurement fields' values by control id, as FX_GetDlgItemUser reads
// and FX_SetDlgItemUser writes them.
std::map<short, double>& Fields();
// What FX_AlertMessage answers.
short& AlertAnswer();
// The dialog handle that calls are expected to carry.
OpaqueCocoaWindow*& Dialog();

// Forgets calls and fields, and sets the answer back to OK.
void Reset();

}  // namespace testhost

#endif  // TESTS_DIALOG_RECORDING_HOST_H
