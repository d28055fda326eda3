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

// A record of 252 bytes that the host keeps under its own tag. The plug-in
// never looks inside; its load binding guards the count and judges the load
// by the bytes received (frame/finalepdk/fixed_size_record.h).
constexpr std::uint32_t FX_TAG_FRETINSTRUMENT25_3 = 0x4F156649u;
struct EDTFretInstrument25_3 {
  std::uint8_t bytes[252];
};

// Composite records: the plug-in's load and save bindings assemble them from,
// and spread them over, several twelve-byte records of the host (source
// records, tagged 'o' 't' and two more characters). The host never holds a
// record under these tags.
constexpr std::uint32_t pf_DP = FX_FOURCC('p', 'f', 'D', 'P');
constexpr std::uint32_t pf_SI = FX_FOURCC('p', 'f', 'S', 'I');
constexpr std::uint32_t pf_MS = FX_FOURCC('p', 'f', 'M', 'S');
constexpr std::uint32_t pf_05 = FX_FOURCC('p', 'f', '0', '5');
// The host tag of the source record named by two characters.
constexpr std::uint32_t FX_SourceTag(char c1, char c2) { return FX_FOURCC('o', 't', c1, c2); }
// Every source record, like a tempo record, holds six 16-bit words.
constexpr int FX_SOURCE_RECORD_WORDS = 6;

#pragma pack(push, 1)
// One note slot of an entry.
struct EXNOTE {
  std::uint8_t hostData[4];
  std::int16_t noteId;      // the note's identifier within its entry
  std::uint32_t noteFlags;  // bits 16..20: low five bits of noteId; bit 31: a rest's placeholder
};

// One entry (a note, chord or rest) of a frame. Only the fields named here
// mean anything to the plug-in; the host's own bytes pass untouched.
struct EXENTRY {
  std::uint8_t hostData0[11];
  std::uint8_t entryFlags;  // bit 0: a placeholder note was added to a rest
  std::uint8_t hostData1[2];
  std::int16_t noteCount;  // 0 to 12 in a sound entry
  EXNOTE notes[12];
  std::uint8_t hostData2[10];
};

// The frame of entries that the frame-level host functions (FX_LoadTGF,
// FX_SaveTGF, FX_InsertEXENTRY, ...) take first. The host allocates the entries.
struct EFRAME {
  std::uint8_t hostData[14];
  EXENTRY* entries;
  std::int16_t entryCount;
};
#pragma pack(pop)

constexpr int EXENTRY_MAX_NOTES = 12;
constexpr std::uint8_t EXENTRY_RESTNOTE_ADDED = 0x01;
constexpr std::uint32_t EXNOTE_RESTNOTE = 0x80000000u;
constexpr int EXNOTE_ID_SHIFT = 16;
constexpr std::uint32_t EXNOTE_ID_MASK = 0x1Fu << EXNOTE_ID_SHIFT;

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

static_assert(sizeof(EDTFretInstrument25_3) == 252);
static_assert(pf_DP == 0x70664450u && pf_SI == 0x70665349u && pf_MS == 0x70664D53u && pf_05 == 0x70663035u);
static_assert(FX_SourceTag('O', 'A') == 0x6F744F41u);

static_assert(sizeof(EXNOTE) == 10);
static_assert(offsetof(EXNOTE, noteId) == 4);
static_assert(offsetof(EXNOTE, noteFlags) == 6);
static_assert(sizeof(EXENTRY) == 146);
static_assert(offsetof(EXENTRY, entryFlags) == 11);
static_assert(offsetof(EXENTRY, noteCount) == 14);
static_assert(offsetof(EXENTRY, notes) == 16);
static_assert(sizeof(EXENTRY::notes) == 120);
static_assert(sizeof(EFRAME) == 24);
static_assert(offsetof(EFRAME, entries) == 14);
static_assert(offsetof(EFRAME, entryCount) == 22);

#endif  // FRAME_HOST_FX_TYPES_H
