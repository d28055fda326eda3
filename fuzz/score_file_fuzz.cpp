// The score-file reader. A score it accepts must survive writing: the
// document written as score-file text reads back, and writing that again
// gives the same text.
//
// The first input byte picks the input's form:
//   even  a score built from the remaining bytes: every key of the format,
//         with values that are mostly of the right kind and range and now
//         and then not (a wrong type, a value just out of range, a fault in
//         the layout's systems and pages), so that the reader gets past the
//         JSON syntax and its first checks
//   odd   the remaining bytes as the file's text (with score_file.dict)
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fxhost/base/concat.h"
#include "fxhost/document/score_document.h"
#include "fxhost/formats/json/score_file.h"

namespace {

using fuzz::FuzzInput;

// Now and then (1 in 16) a value of the wrong kind or out of range.
bool Spoil(FuzzInput& in) { return in.IntIn(0, 15) == 0; }

std::string Wrong(FuzzInput& in) {
  return in.OneOf<std::string>({"null", "true", "\"x\"", "[]", "{}", "1.5", "-1", "2147483648", "-2147483649",
                                "1e400", "\"4/3\"", "\"0/4\"", "\"99999999999999/1\""});
}

std::string Int(FuzzInput& in, std::int64_t low, std::int64_t high) {
  if (Spoil(in)) return Wrong(in);
  switch (in.IntIn(0, 3)) {
    case 0: return std::to_string(low);
    case 1: return std::to_string(high);
    default: return std::to_string(in.IntIn(low, high));
  }
}

std::string Number(FuzzInput& in, double low, double high) {
  if (Spoil(in)) return in.OneOf<std::string>({"1e7", "-1e7", "0.5", "\"1\"", "null", "1e308"});
  const double whole =
      static_cast<double>(in.IntIn(static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)));
  return in.Bool() ? std::to_string(static_cast<std::int64_t>(whole)) : std::to_string(whole + 0.25);
}

std::string Bool(FuzzInput& in) { return Spoil(in) ? Wrong(in) : (in.Bool() ? "true" : "false"); }

// A list of count items, each made by item().
template <class Item>
std::string List(int count, Item item) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += item(i);
  }
  return text + "]";
}

// "key": value, for the keys that the input decides to give.
class Object {
 public:
  explicit Object(FuzzInput& in) : in_(in) {}
  Object& Key(const std::string& name, const std::string& value, bool required = false) {
    // Required keys are now and then left out; optional ones half of the time.
    if (required ? Spoil(in_) : in_.Bool()) return *this;
    text_ += (text_.empty() ? "" : ", ") + ("\"" + name + "\": ") + value;
    return *this;
  }
  std::string Text() {
    if (Spoil(in_)) text_ += (text_.empty() ? "" : ", ") + std::string("\"unknown\": 1");
    return "{" + text_ + "}";
  }

 private:
  FuzzInput& in_;
  std::string text_;
};

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::string Measure(FuzzInput& in) {
  if (in.Bool()) return Int(in, 0, in.Bool() ? 8192 : kInt32Max);
  const int beats = static_cast<int>(in.IntIn(0, 17));
  const int unit = in.OneOf({1, 2, 4, 8, 16, 32, 64, 3, 0, 128});
  return fxhost::Concat({"\"", std::to_string(beats), "/", std::to_string(unit), "\""});
}

std::string TempoRecords(FuzzInput& in, int measures) {
  int measure = 1;
  return List(static_cast<int>(in.IntIn(0, 12)), [&](int) {
    measure += static_cast<int>(in.IntIn(0, 2));  // in order, several per measure
    Object record(in);
    record
        .Key("measure",
             Spoil(in) ? Int(in, 0, 65536) : std::to_string(measure > measures + 1 ? measures + 1 : measure),
             true)
        .Key("position", Int(in, kInt32Min, kInt32Max), true)
        .Key("tempo", Int(in, kInt32Min, kInt32Max), true)
        .Key("base", Int(in, kInt32Min, kInt32Max));
    return record.Text();
  });
}

std::string Screens(FuzzInput& in) {
  return List(static_cast<int>(in.IntIn(0, 3)), [&](int) {
    Object screen(in);
    screen.Key("x", Number(in, -1e6, 1e6), true)
        .Key("y", Number(in, -1e6, 1e6), true)
        .Key("width", Number(in, 1, 1e6), true)
        .Key("height", Number(in, 1, 1e6), true);
    return screen.Text();
  });
}

std::string Staff(FuzzInput& in, int staves) {
  Object slot(in);
  slot.Key("staff", Int(in, 1, staves), true)
      .Key("offset", Int(in, -2000, 0))
      .Key("fallback", Int(in, -300, 300));
  return slot.Text();
}

// A layout for a score of measures (at least one) measures: systems that
// hold them all in order, pages that hold the systems, mostly.
std::string Layout(FuzzInput& in, int measures) {
  const int staves = static_cast<int>(in.IntIn(1, 4));
  const int systems = static_cast<int>(in.IntIn(1, measures < 6 ? measures : 6));
  int first = 1;
  int pagesLeft = systems;
  Object layout(in);
  layout
      .Key("staves", List(staves,
                          [&](int) {
                            return fxhost::Concat({"{\"flags\": ", Int(in, 0, 0xFFFF), "}"});
                          }))
      .Key("instruments",
           List(static_cast<int>(in.IntIn(1, staves + 1)), [&](int) { return Staff(in, staves); }))
      .Key("systems",
           List(systems,
                [&](int i) {
                  // The last system runs to the score's end; the others take what the input says.
                  const int left = systems - i - 1;
                  const int next =
                      left == 0 ? measures + 1 : static_cast<int>(in.IntIn(first + 1, measures + 1 - left));
                  Object system(in);
                  system
                      .Key("firstMeasure", Spoil(in) ? Int(in, 0, measures + 2) : std::to_string(first), true)
                      .Key("nextFirstMeasure", std::to_string(next), true)
                      .Key("flags", Int(in, 0, 3))
                      .Key("percent", Int(in, 1, 400))
                      .Key("top", Int(in, -500, 500))
                      .Key("left", Int(in, -500, 500))
                      .Key("right", Int(in, -500, 500))
                      .Key("bottom", Int(in, -500, 0))
                      .Key("distance", Int(in, -1000, 0))
                      .Key("staffHeight", Int(in, 1, 400))
                      .Key("extra", Int(in, kInt32Min, kInt32Max))
                      .Key("reserved", Int(in, kInt32Min, kInt32Max))
                      .Key("staves", List(static_cast<int>(in.IntIn(1, staves)),
                                          [&](int) { return Staff(in, staves); }));
                  first = next;
                  return system.Text();
                }),
           true)
      .Key("pages",
           List(static_cast<int>(in.IntIn(1, systems)),
                [&](int) {
                  const int on = pagesLeft <= 1 ? pagesLeft : static_cast<int>(in.IntIn(1, pagesLeft));
                  pagesLeft -= on;
                  Object page(in);
                  page.Key("systems", Spoil(in) ? Int(in, 0, systems + 1) : std::to_string(on), true)
                      .Key("laidOut", Bool(in), true)
                      .Key("height", Int(in, 1, 10000))
                      .Key("width", Int(in, 1, 10000))
                      .Key("flags", Int(in, 0, 3))
                      .Key("top", Int(in, -500, 0))
                      .Key("left", Int(in, 0, 500))
                      .Key("bottom", Int(in, 0, 500))
                      .Key("right", Int(in, -500, 0))
                      .Key("percent", Int(in, 1, 400));
                  return page.Text();
                }),
           true)
      .Key("measureFlags", List(static_cast<int>(in.IntIn(0, 3)),
                                [&](int) {
                                  return fxhost::Concat({"{\"measure\": ", Int(in, 1, measures),
                                                         ", \"flags\": ", Int(in, 0, 0xFFFF), "}"});
                                }))
      .Key("unitCode", Int(in, 0, 5))
      .Key("extractedPart", Bool(in))
      .Key("avoidCollisions", Bool(in))
      .Key("view", fxhost::Concat({"{\"pageView\": ", Bool(in), ", \"page\": ", Int(in, 1, 3), "}"}));
  return layout.Text();
}

std::string BuildScore(FuzzInput& in) {
  const int measures = static_cast<int>(in.IntIn(0, 24));
  Object score(in);
  score.Key("measures", List(measures, [&](int) { return Measure(in); }), true)
      .Key("tempo", TempoRecords(in, measures))
      .Key("screens", Screens(in))
      .Key("menuBar", Number(in, 0, 100));
  if (measures > 0) score.Key("layout", Layout(in, measures));
  return score.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzInput in(data + 1, size - 1);
  const std::string text = (data[0] & 1) != 0 ? in.Rest() : BuildScore(in);
  const fxhost::Result<fxhost::Document> read = fxhost::ParseScore(text, "score");
  if (!read) {
    FUZZ_CHECK(read.error().rfind("score: ", 0) == 0, "a refusal names the file: " + read.error());
    return 0;
  }
  const std::string written = fxhost::ScoreToJson(*read);
  const fxhost::Result<fxhost::Document> again = fxhost::ParseScore(written, "written");
  FUZZ_CHECK(again.ok(), "the written score does not read back: " + (again ? "" : again.error()) +
                             "\nread:\n" + text + "\nwritten:\n" + written);
  FUZZ_CHECK(fxhost::ScoreToJson(*again) == written,
             "writing the score read back gives other text\nfirst:\n" + written + "\nsecond:\n" +
                 fxhost::ScoreToJson(*again));
  FUZZ_CHECK(again->MeasureCount() == read->MeasureCount(), "measure count changed");
  return 0;
}
