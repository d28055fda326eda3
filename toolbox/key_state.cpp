/*
 * Both key queries answer a fixed 0 without asking the host.
 */
#include "toolbox/key_state.h"

short FTX_KeyPressed(void) { return 0; }

short QKGEN_ControlShiftKeyPressed(void) { return 0; }
