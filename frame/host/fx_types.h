// Records and constants that cross the boundary between the notation host and
// a plug-in. The plug-in and every host program (fxhost, test hosts) include
// this header; nobody declares these records a second time.
//
// All records are laid out exactly as the host lays them out in memory; the
// static_asserts at the end pin size and offsets so that a compiler or flag
// change cannot silently move a field.
#ifndef FRAME_HOST_FX_TYPES_H
#define FRAME_HOST_FX_TYPES_H

#include <cstddef>
#include <cstdint>

// The newest host interface version the plug-in speaks. Every host call passes
// it as the last argument. The most significant byte is the host's major version.
#define PDK_INTERFACE_VERSION 0x1B200000
// The oldest interface version the plug-in answers a version query with.
#define PDK_MIN_INTERFACE_VERSION 0x1A200000

// The host application's bundle identifier. The plug-in looks its host up by it
// first; a host program registers the object that exports its FX_ functions
// under it.
#define FX_HOST_BUNDLE_IDENTIFIER "com.finale.application"

// Four-character host data tags, first character in the most significant byte.
#define FX_FOURCC(a, b, c, d)                                          \
  ((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) | \
   (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) | \
   (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |  \
   static_cast<std::uint32_t>(static_cast<unsigned char>(d)))

// Tempo records of a measure ("otAC").
constexpr std::uint32_t ot_TEMPO = FX_FOURCC('o', 't', 'A', 'C');
static_assert(ot_TEMPO == 0x6F744143u);

// End position meaning "to the end of the end measure".
constexpr std::int32_t kRegionToMeasureEnd = 0x7FFFFFFF;

// The host's dialog and window handle. On this platform it is the window
// system's window object itself; the plug-in never looks inside.
struct OpaqueCocoaWindow;

// A dialog procedure as the host calls it: dialog, message, two message
// parameters, the caller's data. The answer tells whether the message was handled.
typedef bool (*FF_DialogHandlerProc)(OpaqueCocoaWindow* dialog, unsigned int message, long param1,
                                     long param2, void* data);

// Dialog messages the host sends.
constexpr unsigned int DLGMSG_INIT = 0x110;
constexpr unsigned int DLGMSG_COMMAND = 0x111;

// Answers of FX_AlertMessage (Windows message-box convention).
constexpr short FX_ANSWER_YES = 6;
constexpr short FX_ANSWER_NO = 7;
constexpr short FX_ANSWER_OK = 1;

#pragma pack(push, 2)
// The host's selected region. Positions are EDU within their measure, both
// inclusive; endPosition kRegionToMeasureEnd runs to the end of the end measure.
struct EREGION {
  std::int16_t instrumentList;  // handed to FX_SlotToInst by the score toolbox
  std::int16_t startSlot;
  std::int16_t startMeasure;
  std::int32_t startPosition;
  std::int16_t reserved;  // not read by the plug-in
  std::int16_t endSlot;
  std::int16_t endMeasure;
  std::int32_t endPosition;
};
#pragma pack(pop)

// One playback tempo record of a measure.
struct EDTTempo {
  std::int32_t position;   // EDU within the measure
  std::int32_t realTempo;  // EDU per millisecond times 65536
  std::int32_t base;       // always written as 1000
};

// The key under which host data records are loaded, created and deleted.
struct EDataKey {
  std::uint16_t owner;  // the measure, for tempo records
  std::int16_t index;   // 0, 1, ... among the owner's records; -1 creates
};

// Text measurement record filled by FX_GetTextMetrics_UTF16.
struct FX_TEXTMETRICS {
  std::int32_t ascent;
  std::int32_t descent;
  std::int32_t leading;
  std::int32_t width;
  std::int32_t height;
  std::int32_t reserved[15];
};

// Frame of entries handed to the frame-level host functions (FX_LoadTGF,
// FX_SaveTGF, ...). Its layout belongs to the record adaptation code; host
// functions and bindings treat it as an opaque pointer.
struct EFRAME;

static_assert(sizeof(EREGION) == 20);
static_assert(offsetof(EREGION, instrumentList) == 0);
static_assert(offsetof(EREGION, startSlot) == 2);
static_assert(offsetof(EREGION, startMeasure) == 4);
static_assert(offsetof(EREGION, startPosition) == 6);
static_assert(offsetof(EREGION, reserved) == 10);
static_assert(offsetof(EREGION, endSlot) == 12);
static_assert(offsetof(EREGION, endMeasure) == 14);
static_assert(offsetof(EREGION, endPosition) == 16);

static_assert(sizeof(EDTTempo) == 12);
static_assert(offsetof(EDTTempo, position) == 0);
static_assert(offsetof(EDTTempo, realTempo) == 4);
static_assert(offsetof(EDTTempo, base) == 8);

static_assert(sizeof(EDataKey) == 4);
static_assert(offsetof(EDataKey, owner) == 0);
static_assert(offsetof(EDataKey, index) == 2);

static_assert(sizeof(FX_TEXTMETRICS) == 80);

#endif  // FRAME_HOST_FX_TYPES_H
