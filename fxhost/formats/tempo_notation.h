// How a score file notates the tempo records a run of the plug-in wrote: the
// records are playback data; what an engraver prints for them is a word at
// the region's start ("accel.", "rit.") and one metronome mark where the new
// tempo takes hold. Formats that keep only the document (JSON) ignore it.
#ifndef FXHOST_FORMATS_TEMPO_NOTATION_H
#define FXHOST_FORMATS_TEMPO_NOTATION_H

#include <cstdint>
#include <optional>
#include <string>

namespace fxhost {

struct TempoNotation {
  // A record of the document: its measure, position (EDU) and real tempo.
  struct Record {
    int measure = 0;
    std::int32_t position = 0;
    std::int32_t realTempo = 0;
    bool operator==(const Record&) const = default;
  };
  enum class Change { kNone, kAccelerando, kRitardando };

  // Whether anything is printed: without it every record is written to play
  // and be hidden, for users who write their own text.
  bool printed = true;
  // The run's first record (at the region's start), which carries the word
  // for the change, and its closing record, which carries the mark. The
  // records from the one's place to the other's are the run's: what was
  // written for them before is written anew.
  std::optional<Record> opening;
  std::optional<Record> closing;
  Change change = Change::kNone;
  // The closing record goes back to the start tempo: "a tempo".
  bool aTempo = false;
  // The beat the dialog counted in: a MusicXML note type, dotted or not, and
  // its length in quarters.
  std::string beatUnit = "quarter";
  bool dotted = false;
  double beatQuarters = 1.0;
};

}  // namespace fxhost

#endif  // FXHOST_FORMATS_TEMPO_NOTATION_H
