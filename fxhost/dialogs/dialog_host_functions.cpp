// The host functions of dialogs, their controls and message boxes, exported
// by name from libfxhost.so with the signatures of frame/host/fx_functions.h.
// What they do is the modal loop's (fxhost/dialogs/modal_loop.h), the dialog items'
// (fxhost/dialogs/dialog_items.h) and the message boxes' (fxhost/dialogs/message_box.h);
// here each is counted and traced like every host function.
#include <string>

#include "frame/host/fx_functions.h"
#include "fxhost/base/export.h"
#include "fxhost/dialogs/dialog_items.h"
#include "fxhost/dialogs/dialog_text.h"
#include "fxhost/dialogs/message_box.h"
#include "fxhost/dialogs/modal_loop.h"
#include "fxhost/dialogs/open_dialogs.h"
#include "fxhost/host/host_state.h"

using fxhost::HostCallTraceOn;
using fxhost::TraceHostCall;
namespace items = fxhost::dialog_items;

namespace {

// The name used in traces for a window handle.
std::string Window(OpaqueCocoaWindow* window) { return fxhost::WindowName(window); }

// Escapes double quotes and backslashes, so that a"b traces as "a\"b" and the text's end stays
// unambiguous.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A null pointer traces as a bare null, unquoted, so it cannot be confused with a text reading
// "null".
std::string Quoted(const char* text) {
  return text == nullptr ? "null" : Quoted(fxhost::HostTextToUtf8(text));
}

// " (why nothing happened)" for the trace, or nothing.
std::string Note(const std::string& note) { return note.empty() ? std::string() : " (" + note + ")"; }

// Cast to unsigned so that the %X format prints the version as hexadecimal.
unsigned Version(int version) { return static_cast<unsigned>(version); }

}  // namespace

extern "C" {

// Each exported function follows the same pattern: count the call, let the dialog code act while
// collecting a note, and trace the arguments, result and note only when tracing is on.
FXHOST_API short FX_Dialog(short dialogId, FF_DialogHandlerProc proc, OpaqueCocoaWindow* parent, short flags,
                           void* data, int version) {
  fxhost::CountHostCall();
  // The parent window and the flags ask for nothing this host does differently.
  const std::string parentName = parent == nullptr ? "null" : "window";
  std::string note;
  // RunDialog receives only the id, the procedure and the data. The parent and flags appear only
  // in the trace.
  const short result = fxhost::RunDialog(dialogId, proc, data, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_Dialog(%d, %s, %s, 0x%X, %s, 0x%X) -> %d%s", dialogId,
                  proc == nullptr ? "null" : "procedure", parentName.c_str(),
                  static_cast<unsigned>(static_cast<unsigned short>(flags)),
                  data == nullptr ? "null" : "data", Version(version), result, Note(note).c_str());
  }
  return result;
}

FXHOST_API void FX_EndDialog(OpaqueCocoaWindow* dialog, int version) {
  fxhost::CountHostCall();
  // The name is taken before EndDialog runs, so the trace describes the window as it was when the
  // call arrived.
  const std::string name = Window(dialog);
  std::string note;
  fxhost::EndDialog(dialog, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_EndDialog(%s, 0x%X)%s", name.c_str(), Version(version), Note(note).c_str());
  }
}

FXHOST_API int FX_GetDlgItemVal(OpaqueCocoaWindow* dialog, short item, short kind, int version) {
  fxhost::CountHostCall();
  std::string note;
  // GetValue returns 0 when the window, control or kind does not fit, and the note says which.
  const int value = items::GetValue(dialog, item, kind, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_GetDlgItemVal(%s, %d, %d, 0x%X) -> %d%s", Window(dialog).c_str(), item, kind,
                  Version(version), value, Note(note).c_str());
  }
  return value;
}

FXHOST_API void FX_SetDlgItemVal(OpaqueCocoaWindow* dialog, short item, short kind, int value, int version) {
  fxhost::CountHostCall();
  std::string note;
  items::SetValue(dialog, item, kind, value, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_SetDlgItemVal(%s, %d, %d, %d, 0x%X)%s", Window(dialog).c_str(), item, kind, value,
                  Version(version), Note(note).c_str());
  }
}

FXHOST_API void FX_SetDlgFocus(OpaqueCocoaWindow* dialog, short item, int version) {
  fxhost::CountHostCall();
  std::string note;
  // SetFocus writes a note when the control cannot take the focus.
  items::SetFocus(dialog, item, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_SetDlgFocus(%s, %d, 0x%X)%s", Window(dialog).c_str(), item, Version(version),
                  Note(note).c_str());
  }
}

FXHOST_API void FX_ShowHideDlgItem(OpaqueCocoaWindow* dialog, short item, short show, int version) {
  fxhost::CountHostCall();
  std::string note;
  // Any nonzero show or enable argument counts as true.
  items::Show(dialog, item, show != 0, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_ShowHideDlgItem(%s, %d, %d, 0x%X)%s", Window(dialog).c_str(), item, show,
                  Version(version), Note(note).c_str());
  }
}

FXHOST_API void FX_EnableDlgItem(OpaqueCocoaWindow* dialog, short item, short enable, int version) {
  fxhost::CountHostCall();
  std::string note;
  items::Enable(dialog, item, enable != 0, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_EnableDlgItem(%s, %d, %d, 0x%X)%s", Window(dialog).c_str(), item, enable,
                  Version(version), Note(note).c_str());
  }
}

FXHOST_API void* FX_GetDlgCntl(OpaqueCocoaWindow* dialog, short item, int version) {
  fxhost::CountHostCall();
  std::string note;
  // The platform view itself: a plug-in's window glue takes it as it is.
  appkit::View* view = items::View(dialog, item, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_GetDlgCntl(%s, %d, 0x%X) -> %s%s", Window(dialog).c_str(), item, Version(version),
                  view != nullptr ? view->ClassName().c_str() : "null", Note(note).c_str());
  }
  return view;
}

FXHOST_API void FX_SetDlgString(OpaqueCocoaWindow* dialog, short item, const char* text, int version) {
  fxhost::CountHostCall();
  std::string note;
  // A null text sets nothing, and the note records why; Quoted then traces it as null.
  if (text == nullptr) {
    note = "no text";
  } else {
    items::SetText(dialog, item, fxhost::HostTextToUtf8(text), &note);
  }
  if (HostCallTraceOn()) {
    TraceHostCall("FX_SetDlgString(%s, %d, %s, 0x%X)%s", Window(dialog).c_str(), item, Quoted(text).c_str(),
                  Version(version), Note(note).c_str());
  }
}

FXHOST_API void FX_GetDlgItemUser(OpaqueCocoaWindow* dialog, short item, short mode, double* value,
                                  int version) {
  fxhost::CountHostCall();
  std::string note;
  // The number is read even when value is null; only the write is skipped. The mode is traced but
  // not passed on.
  const double number = items::GetNumber(dialog, item, &note);
  if (value != nullptr) *value = number;
  if (HostCallTraceOn()) {
    // %.17g prints enough digits for the traced double to read back as the same value.
    TraceHostCall("FX_GetDlgItemUser(%s, %d, %d, %s, 0x%X) -> %.17g%s", Window(dialog).c_str(), item, mode,
                  value == nullptr ? "null" : "buffer", Version(version), number, Note(note).c_str());
  }
}

FXHOST_API void FX_SetDlgItemUser(OpaqueCocoaWindow* dialog, short item, short mode, double value,
                                  int version) {
  fxhost::CountHostCall();
  std::string note;
  items::SetNumber(dialog, item, value, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_SetDlgItemUser(%s, %d, %d, %.17g, 0x%X)%s", Window(dialog).c_str(), item, mode, value,
                  Version(version), Note(note).c_str());
  }
}

FXHOST_API short FX_AlertMessage(void* owner, unsigned short style, int reserved, const char* text,
                                 int version) {
  fxhost::CountHostCall();
  std::string note;
  // The style and the converted text go to the message box. The owner and reserved arguments only
  // appear in the trace.
  const short answer = fxhost::ShowMessageBox(fxhost::HostTextToUtf8(text), style, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_AlertMessage(%s, 0x%X, %d, %s, 0x%X) -> %d%s", owner == nullptr ? "null" : "owner",
                  style, reserved, Quoted(text).c_str(), Version(version), answer, Note(note).c_str());
  }
  return answer;
}

FXHOST_API short FX_AlertMessage_UTF16(void* owner, unsigned short style, int reserved,
                                       const unsigned short* text, int version) {
  fxhost::CountHostCall();
  // The text is converted once, and the same UTF-8 string serves both the message box and the
  // trace.
  const std::string utf8 = fxhost::Utf16ToUtf8(text);
  std::string note;
  const short answer = fxhost::ShowMessageBox(utf8, style, &note);
  if (HostCallTraceOn()) {
    TraceHostCall("FX_AlertMessage_UTF16(%s, 0x%X, %d, %s, 0x%X) -> %d%s",
                  owner == nullptr ? "null" : "owner", style, reserved,
                  text == nullptr ? "null" : Quoted(utf8).c_str(), Version(version), answer,
                  Note(note).c_str());
  }
  return answer;
}

}  // extern "C"
