/*
 * Returns the procedure unchanged and allocates nothing, so disposing frees nothing.
 */
#include "frame/finalepdk/dialog_handler_proc.h"

FF_DialogHandlerProc NewFF_DialogHandlerProc(FF_DialogHandlerProc proc) { return proc; }

void DisposeFF_DialogHandlerProc(FF_DialogHandlerProc) {}
