// A MIDI file's tempo map as libsmf reads it back, for tests that compare
// what fxhost writes with what another program plays.
#ifndef TESTS_SUPPORT_MIDI_TEMPO_H
#define TESTS_SUPPORT_MIDI_TEMPO_H

#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <smf.h>

#include <memory>
#include <vector>

namespace testsupport {

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};
using Smf = std::unique_ptr<smf_t, SmfDeleter>;

struct TempoChange {
  double quarter;
  double seconds;
  int microseconds;
};

// Every tempo event, in the file's order.
inline std::vector<TempoChange> TempoChanges(const smf_t* smf) {
  std::vector<TempoChange> changes;
  for (int i = 0;; ++i) {
    const smf_tempo_t* tempo = smf_get_tempo_by_number(const_cast<smf_t*>(smf), i);
    if (tempo == nullptr) break;
    changes.push_back({static_cast<double>(tempo->time_pulses) / smf->ppqn, tempo->time_seconds,
                       tempo->microseconds_per_quarter_note});
  }
  return changes;
}

}  // namespace testsupport

#endif  // TESTS_SUPPORT_MIDI_TEMPO_H
