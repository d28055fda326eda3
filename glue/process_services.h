// Process-wide services for dialog code: opening a URL, the modifier keys
// held with the event being handled, the machine's model, and the system log.
#ifndef GLUE_PROCESS_SERVICES_H
#define GLUE_PROCESS_SERVICES_H

// Opens the URL (ASCII) with the system's default handler; true when it
// opened. On this platform only http, https and mailto URLs are opened
// (platform/appkit_workspace.h); any other, and null, give false.
bool CocoaGlue_LoadURL(const char* url);
// 1 while the Option key (flag bit 19) is held with the current event, else 0.
int CocoaGlue_OptionState();
// 1 while the Shift key (flag bit 17) is held with the current event, else 0.
int CocoaGlue_ShiftState();
// Writes the machine's model identifier as zero-terminated UTF-8 of at most
// capacity bytes (terminator included) into buffer and returns buffer. The
// model is the system value "hw.model"; a machine without one (or with one
// that is not UTF-8 text) is "Unknown Mac". A model that does not fit leaves
// the buffer as the platform's conversion left it; capacity 0 writes nothing.
char* CocoaGlue_GetModelIdentifier(char* buffer, unsigned long capacity);
// Writes the text (UTF-8) to the system log; null, or text that is not
// UTF-8, is logged as "(null)", as the platform does.
void CocoaGlue_LogMessage(const char* text);

#endif  // GLUE_PROCESS_SERVICES_H
