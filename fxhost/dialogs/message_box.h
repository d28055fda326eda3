// fxhost's message boxes (FX_AlertMessage): shown to the run's user over
// the innermost open dialog, if any.
//
// A box with a single OK button (style & 0xF == 0) is acknowledged
// automatically when the user's next action is not an answer; that action
// then goes to the dialog. Any other box needs an answer that it has a button
// for; a person at the terminal is told what the box waits for and tries
// again. When the run has failed, the host answers without asking: Cancel
// when the box has it, else No, else its first button.
#ifndef FXHOST_DIALOGS_MESSAGE_BOX_H
#define FXHOST_DIALOGS_MESSAGE_BOX_H

#include <string>

namespace fxhost {

// Shows the box (text in UTF-8) and returns the answer; 0 without a run,
// as there is nobody to ask (note then says so, for the trace).
short ShowMessageBox(const std::string& text, unsigned short style, std::string* note);

}  // namespace fxhost

#endif  // FXHOST_DIALOGS_MESSAGE_BOX_H
