// The thin layer between the plug-in's dialog code and the host's dialog
// functions: showing controls, message boxes, stepping measurement fields,
// remembering and restoring dialog positions, window titles from 8-bit text,
// and two small text conversions.
//
// Host calls go through the plug-in's FX_ bindings with the plug-in's
// interface version. Window work goes through the window glue. Some helpers
// have no effect on this platform; dialog code calls them all the same, so
// that it reads alike on every platform.
#ifndef DIALOG_DIALOG_HELPERS_H
#define DIALOG_DIALOG_HELPERS_H

#include "frame/host/fx_types.h"

// Writes value in decimal, terminated, into dest, which needs room for 12
// bytes. The third argument is not used. Returns the characters written
// without the terminator; 0, writing nothing, for a null dest.
int qkitoa(int value, char* dest, int unused);

// The arrows of a number field step it by the host's rules here; a range
// request has no effect on this platform.
void QKFX_SetUpDownCtrlRange(OpaqueCocoaWindow* dialog, short id, short min, short max);
// Shows the control when show is nonzero, hides it when 0.
void QKFX_ShowControl(OpaqueCocoaWindow* dialog, short id, short show);
// A host message box with the text and style (Windows message-box styles);
// returns the host's answer (6 is Yes). The host's boxes have no owner window
// and no title, so dialog and title are not passed on.
unsigned short QKFX_MessageBox(OpaqueCocoaWindow* dialog, const char* text, const char* title,
                               unsigned short style);
// Steps the measurement field id by step and keeps it within lower..upper:
// the upper limit is applied first and the lower one last, so lower wins when
// the two cross. mode is passed to the host as it is.
void QKFX_UpDownEVPUPressed(OpaqueCocoaWindow* dialog, short id, double step, double lower, double upper,
                            short mode);
void QKFX_SetDlgItemUser(OpaqueCocoaWindow* dialog, short id, short mode, double value);

// Stores the dialog window's left and top edges in glue coordinates, cut to
// their low 16 bits. A null pointer is skipped.
void QKFX_StoreDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top);
// Moves the dialog window's top-left corner to a stored position when that
// corner lies on a screen; otherwise the window stays. Nothing happens when
// either pointer is null.
void QKFX_SetDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top);
void FTX_GetDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top);
void FTX_SetDlgPos(OpaqueCocoaWindow* dialog, short* left, short* top);

// Bringing the host's window to the front is the host's own business here.
void FTX_SetFinaleInFocus(short focus);

// Sets the window's title from 8-bit text (UTF-8, or Mac OS Roman when the
// text is not valid UTF-8). A null title changes nothing.
void FTX_SetWindowTitle(OpaqueCocoaWindow* dialog, const char* title);

// Zero-terminated text to a length-prefixed string in dest (256 bytes): the
// length (at most 255) in dest[0], the characters after it, no terminator.
// src may be dest itself or overlap it. A null src gives the empty string; a
// null dest writes nothing.
void QKFXMAC_CopyCStringToPascal(const char* src, unsigned char* dest);

#endif  // DIALOG_DIALOG_HELPERS_H
