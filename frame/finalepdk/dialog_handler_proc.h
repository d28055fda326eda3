// The wrapper through which dialog procedures are handed to the host. On this
// platform the host calls the procedure directly, so the wrapper is the
// procedure itself.
#ifndef FRAME_FINALEPDK_DIALOG_HANDLER_PROC_H
#define FRAME_FINALEPDK_DIALOG_HANDLER_PROC_H

#include "frame/host/fx_types.h"

extern "C" {
FF_DialogHandlerProc NewFF_DialogHandlerProc(FF_DialogHandlerProc proc);
void DisposeFF_DialogHandlerProc(FF_DialogHandlerProc proc);
}

#endif  // FRAME_FINALEPDK_DIALOG_HANDLER_PROC_H
