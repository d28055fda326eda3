#include "fxhost/formats/midi/midi_file.h"

#include <algorithm>

#include "fxhost/document/score_timing.h"

namespace fxhost {

namespace {

// A MIDI tempo is three bytes of microseconds a quarter.
constexpr std::int64_t kMaxMicroseconds = 0xFFFFFF;

class TrackWriter {
 public:
  static constexpr std::int64_t kMaxDelta = 0x0FFFFFFF;

  void Meta(std::int64_t tick, std::uint8_t type, const std::string& data) {
    // A delta time has at most four bytes of seven bits; a longer wait (a
    // measure of 300000 quarters) is split by empty text events, which
    // every reader passes over.
    while (tick - last_tick_ > kMaxDelta) {
      VariableLength(kMaxDelta);
      last_tick_ += kMaxDelta;
      track_ += "\xFF\x01";
      track_ += '\0';
    }
    VariableLength(tick - last_tick_);
    last_tick_ = tick;
    track_ += static_cast<char>(0xFF);
    track_ += static_cast<char>(type);
    VariableLength(static_cast<std::int64_t>(data.size()));
    track_ += data;
  }
  std::string Chunk() const {
    std::string chunk = "MTrk";
    Append32(chunk, static_cast<std::uint32_t>(track_.size()));
    return chunk + track_;
  }
  static void Append32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
  }

 private:
  void VariableLength(std::int64_t value) {
    char bytes[10];
    int n = 0;
    auto v = static_cast<std::uint64_t>(value);
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0) bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n > 0) track_ += bytes[--n];
  }
  std::string track_;
  std::int64_t last_tick_ = 0;
};

// Numerator and the denominator's power of two for a measure length, or none.
std::optional<std::pair<int, int>> TimeSignature(std::int32_t edu) {
  const std::int32_t beat = BeatLengthOf(edu);
  if (beat == 0 || edu / beat > 255) return std::nullopt;
  int power = 0;
  while ((4096 >> power) != beat) ++power;
  return std::make_pair(edu / beat, power);
}

std::string TempoData(std::int64_t microseconds) {
  return {static_cast<char>(microseconds >> 16 & 0xFF), static_cast<char>(microseconds >> 8 & 0xFF),
          static_cast<char>(microseconds & 0xFF)};
}

}  // namespace

MidiTempoMap TempoMapMidi(const Document& score) {
  MidiTempoMap map;
  const ScoreTimeline timeline(score);
  const PlayedScore played(score);
  TrackWriter track;
  track.Meta(0, 0x03, "Tempo map");

  // Measures as they are played, repeats unrolled: time signatures and tempo
  // changes in time order; at one tick the time signature first, as
  // sequencers expect.
  std::optional<std::pair<int, int>> signature;
  auto steps = played.Steps().begin();
  auto tempoBefore = [&](std::int64_t end) {
    for (; steps != played.Steps().end() && steps->first < end; ++steps) {
      if (steps->second <= 0) continue;
      std::int64_t microseconds = MicrosecondsPerQuarter(steps->second);
      if (microseconds > kMaxMicroseconds) {
        map.warnings.push_back("the tempo at EDU " + std::to_string(steps->first) +
                               " is slower than a MIDI file can say; written as its slowest, 3.58 quarters "
                               "per minute");
        microseconds = kMaxMicroseconds;
      }
      track.Meta(steps->first, 0x51, TempoData(std::max<std::int64_t>(microseconds, 1)));
    }
  };
  for (const PlayedScore::Pass& pass : played.Passes()) {
    for (int m = pass.measures.first; m <= pass.measures.last; ++m) {
      const std::int64_t start = pass.at + timeline.MeasureStart(m) - pass.from;
      tempoBefore(start);
      const auto own = TimeSignature(score.MeasureDuration(m));
      if (own && own != signature) {
        // numerator, denominator as a power of two, 24 MIDI clocks a click, 8 32nds a quarter
        track.Meta(start, 0x58,
                   {static_cast<char>(own->first), static_cast<char>(own->second), static_cast<char>(24),
                    static_cast<char>(8)});
        signature = own;
      }
    }
  }
  tempoBefore(played.Length());
  track.Meta(played.Length(), 0x2F, "");

  std::string file = "MThd";
  TrackWriter::Append32(file, 6);
  file += std::string{0, 1, 0, 1};  // format 1, one track
  file += static_cast<char>(kMidiTicksPerQuarter >> 8);
  file += static_cast<char>(kMidiTicksPerQuarter & 0xFF);
  map.bytes = file + track.Chunk();
  return map;
}

}  // namespace fxhost
