// The keyboard's state as the toolbox reports it: on this platform no key
// counts as held, so that callers written for the toolbox take their plain path.
#ifndef TOOLBOX_KEY_STATE_H
#define TOOLBOX_KEY_STATE_H

extern "C" {
// Always 0.
short FTX_KeyPressed(void);
// Always 0.
short QKGEN_ControlShiftKeyPressed(void);
}

#endif  // TOOLBOX_KEY_STATE_H
