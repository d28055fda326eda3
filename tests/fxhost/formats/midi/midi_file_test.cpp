// The MIDI tempo map, read back with an independent reader (libsmf).
// smf.h includes glib.h inside extern "C", where glib's C++ parts cannot stand;
// included first, glib is already there.
#include <glib.h>
#include <smf.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fxhost/document/score_timing.h"
#include "fxhost/formats/midi/midi_file.h"

namespace {

using fxhost::Document;

struct SmfDeleter {
  void operator()(smf_t* smf) const { smf_delete(smf); }
};
using Smf = std::unique_ptr<smf_t, SmfDeleter>;

Smf Load(const std::string& bytes) {
  return Smf(smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size())));
}

void Add(Document& score, int measure, std::int32_t position, std::int32_t tempo) {
  score.InsertTempoRecord(static_cast<std::uint16_t>(measure), -1, EDTTempo{position, tempo, 1000});
}

TEST(MidiFile, MicrosecondsAQuarter) {
  // 1024 * 65536 * 1000 / 67108 = 1000012.9 -> 1000013 (q=60, whose real tempo the host truncates).
  EXPECT_EQ(fxhost::MicrosecondsPerQuarter(67108), 1000013);
  // / 134217 = 500002.7 -> 500003.
  EXPECT_EQ(fxhost::MicrosecondsPerQuarter(134217), 500003);
}

TEST(MidiFile, TempoAndTimeSignaturesReadBackAtTheirTicks) {
  Document score({4096, 3072, 3584, 4096});
  Add(score, 1, 0, 67108);     // q=60
  Add(score, 2, 512, 100000);  // two records at one place: playback follows the second
  Add(score, 2, 512, 134217);  // q=120
  Add(score, 5, 0, 111848);    // after the score: left out
  const auto midi = fxhost::TempoMapMidi(score);
  EXPECT_TRUE(midi.warnings.empty());
  const Smf smf = Load(midi.bytes);
  ASSERT_TRUE(smf);
  EXPECT_EQ(smf->format, 1);
  EXPECT_EQ(smf->ppqn, 1024);
  EXPECT_EQ(smf->number_of_tracks, 1);

  // libsmf's tempo map: one entry per tick where the tempo or time signature changes.
  struct Entry {
    int tick, microseconds, numerator, denominator;
  };
  const Entry expected[] = {
      {0, 1000013, 4, 4},     // 4/4, q=60
      {4096, 1000013, 3, 4},  // 3072 EDU: 3/4
      {4608, 500003, 3, 4},   // measure 2 at 512: q=120
      {7168, 500003, 7, 8},   // 3584 EDU: 7/8
      {10752, 500003, 4, 4},  // 4/4 again
  };
  int count = 0;
  while (smf_get_tempo_by_number(smf.get(), count) != nullptr) ++count;
  ASSERT_EQ(count, 5);
  for (int i = 0; i < count; ++i) {
    const smf_tempo_t* tempo = smf_get_tempo_by_number(smf.get(), i);
    EXPECT_EQ(tempo->time_pulses, expected[i].tick) << i;
    EXPECT_EQ(tempo->microseconds_per_quarter_note, expected[i].microseconds) << i;
    EXPECT_EQ(tempo->numerator, expected[i].numerator) << i;
    EXPECT_EQ(tempo->denominator, expected[i].denominator) << i;
  }
  // The file lasts as long as the score plays: 4.5 quarters at q=60, 10 at q=120 = 9.5 s.
  const fxhost::ScoreTimeline timeline(score);
  const double seconds = fxhost::TempoCurve(score, timeline).Seconds(0, timeline.End());
  EXPECT_NEAR(seconds, 4.5 + 5.0, 1e-4);
  EXPECT_NEAR(smf_get_length_seconds(smf.get()), seconds, 1e-4);
}

TEST(MidiFile, ClampsATempoTooSlowForMidi) {
  Document score({4096});
  Add(score, 1, 0, 1000);  // 67108864 microseconds a quarter: past the three bytes a MIDI tempo has
  const auto midi = fxhost::TempoMapMidi(score);
  ASSERT_EQ(midi.warnings.size(), 1u);
  const Smf smf = Load(midi.bytes);
  ASSERT_TRUE(smf);
  EXPECT_EQ(smf_get_tempo_by_number(smf.get(), 0)->microseconds_per_quarter_note, 0xFFFFFF);
}

TEST(MidiFile, RepeatsAreUnrolledWithTheirTimeSignaturesAndTempos) {
  // 4/4 at q=60, 3/4 at q=120 from measure 2's second beat, repeated back to the start; 4/4 again.
  Document score({4096, 3072, 4096});
  Add(score, 1, 0, 67108);
  Add(score, 2, 1024, 134217);
  fxhost::PlaybackMarks marks;
  marks.measures.resize(3);
  marks.measures[1].repeatTimes = 2;
  score.SetPlayback(marks);
  const Smf smf = Load(fxhost::TempoMapMidi(score).bytes);
  ASSERT_TRUE(smf);
  struct Entry {
    int tick, microseconds, numerator;
  };
  // Measures 1, 2, 1, 2, 3: each pass plays its own records; the time signature changes at every
  // bar where the length does.
  const Entry expected[] = {
      {0, 1000013, 4},      // measure 1
      {4096, 1000013, 3},   // measure 2
      {5120, 500003, 3},    // its second beat: q=120
      {7168, 500003, 4},    // measure 1 again, 4/4
      {7168, 1000013, 4},   // and its record: q=60
      {11264, 1000013, 3},  // measure 2 again
      {12288, 500003, 3},   // q=120
      {14336, 500003, 4},   // measure 3
  };
  int count = 0;
  while (smf_get_tempo_by_number(smf.get(), count) != nullptr) ++count;
  // libsmf keeps one entry a tick: the two at 7168 are one.
  ASSERT_EQ(count, 7);
  for (int i = 0, e = 0; i < count; ++i, ++e) {
    if (e == 3) ++e;
    const smf_tempo_t* tempo = smf_get_tempo_by_number(smf.get(), i);
    EXPECT_EQ(tempo->time_pulses, expected[e].tick) << i;
    EXPECT_EQ(tempo->microseconds_per_quarter_note, expected[e].microseconds) << i;
    EXPECT_EQ(tempo->numerator, expected[e].numerator) << i;
  }
  // As long as the played score: measure 1 twice at q=60 (8 s); measure 2 twice, a beat at q=60
  // and two at q=120 (2 s each time); measure 3 at q=120 (2 s).
  EXPECT_NEAR(smf_get_length_seconds(smf.get()), 8 + 2 * (1 + 1) + 2, 1e-3);
  EXPECT_NEAR(smf_get_length_seconds(smf.get()), fxhost::PlayedScore(score).PlayedSeconds(0, 18432), 1e-4);
}

}  // namespace

namespace {

// The delta times of a one-track file's events, each as the number of bytes
// it took; -1 where a delta runs on past four bytes.
std::vector<int> DeltaLengths(const std::string& file) {
  std::vector<int> lengths;
  std::size_t at = 14 + 8;  // the header chunk, then the track's
  while (at < file.size()) {
    int n = 0;
    while (at < file.size() && (static_cast<unsigned char>(file[at]) & 0x80) != 0) ++at, ++n;
    ++at, ++n;
    lengths.push_back(n <= 4 ? n : -1);
    at += 2;                                         // FF and the meta type
    at += 1 + static_cast<unsigned char>(file[at]);  // a length under 128, and the data
  }
  return lengths;
}

// A measure of 300000 quarters is 307200000 ticks: longer than the four bytes
// of a delta time can say (268435455). The file stays valid and plays as long.
TEST(MidiFile, AWaitLongerThanADeltaTimeIsSplit) {
  Document score({300000 * 1024, 4096});
  Add(score, 2, 0, 134217);
  const auto midi = fxhost::TempoMapMidi(score);
  for (int length : DeltaLengths(midi.bytes)) EXPECT_NE(length, -1);
  const Smf smf = Load(midi.bytes);
  ASSERT_TRUE(smf);
  EXPECT_EQ(smf_get_tempo_by_pulses(smf.get(), 300000 * 1024 + 1)->microseconds_per_quarter_note, 500003);
  EXPECT_EQ(smf_get_length_pulses(smf.get()), (300000 + 4) * 1024);
}

}  // namespace
