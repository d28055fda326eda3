/*
 * Serves a line-based JSON protocol. Each non-empty input line is parsed as a request object,
 * dispatched by its "op" to open, run, score, engraving, undo or redo, and answered by exactly one
 * JSON line that is flushed at once. A Worker keeps one RunContext for the whole input, so the
 * open score, its undo history and the dialog user carry over from one request to the next. The
 * log and error text the context writes are captured in string streams, which are emptied before
 * each request and folded into its answer. Every op except open needs a score opened first. The
 * free functions supply the base64 and placeholder MusicXML that answers carry, and
 * RunWorkerProcess moves the process's standard output aside so that only answers reach the pipe.
 */
#include "fxhost/cli/commands/worker_command.h"

#include <unistd.h>

#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "fxhost/base/file_io.h"
#include "fxhost/cli/options/selection_option.h"
#include "fxhost/cli/views/tempo_listing.h"
#include "fxhost/dialogs/protocol_user.h"
#include "fxhost/document/real_tempo.h"
#include "fxhost/document/score_timing.h"
#include "fxhost/formats/midi/midi_file.h"
#include "fxhost/formats/score_formats.h"
#include "tempo/beat_units.h"

namespace fxhost::cli {

namespace {

using nlohmann::json;

// Indent -1 keeps each answer on one line, which the line protocol needs. With ensure_ascii off,
// non-ASCII text is written as UTF-8. The replace handler substitutes U+FFFD for invalid UTF-8
// (for example in a file name) instead of throwing.
std::string Dump(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

// Every failed request is answered in this shape, and Serve goes on reading the next line
// afterwards.
json Error(const std::string& message) { return json{{"event", "error"}, {"message", message}}; }

// The lines of a stream's text, without empty ones.
std::vector<std::string> Lines(const std::string& text) {
  // Splits only on '\n', so a trailing '\r' stays in its line; "a\n\nb" gives {"a", "b"}.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// An empty `from` is returned unchanged because the search would never advance. Searching resumes
// after the inserted text, so a `to` that contains `from` is not replaced again: from "a" to "aa"
// turns "a" into "aa" and stops.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Each row also gets its measure's label and its tempo restated as beats per minute of a quarter,
// computed against the quarter's beat length.
json RowsJson(const std::vector<TempoRow>& rows, const MeasureNumbers& numbers) {
  json out = json::array();
  const int quarter = BeatLength(kBeatQuarter, false);
  for (const TempoRow& r : rows) {
    out.push_back(json{{"measure", r.measure},
                       {"label", numbers.Label(r.measure)},
                       {"index", r.index},
                       {"position", r.position},
                       {"tempo", r.tempo},
                       {"base", r.base},
                       {"quarterBpm", BeatsPerMinute(r.tempo, quarter)}});
  }
  return out;
}

// Builds a fresh timeline and curve from the given document, so timing a copy taken before a run
// and the document after it reflects each one's own tempo records. "score" covers the whole score
// from 0 to its end, and "region" is added only when a region is given.
json TimingJson(const Document& score, const std::optional<EREGION>& region) {
  const ScoreTimeline timeline(score);
  const TempoCurve curve(score, timeline);
  json timing{{"score", curve.Seconds(0, timeline.End())}};
  if (region) {
    const auto [from, to] = timeline.Span(*region);
    timing["region"] = curve.Seconds(from, to);
  }
  return timing;
}

class Worker {
 public:
  // context_ is handed log_ and err_, which are declared before it and so are already constructed
  // when it is.
  Worker(PluginHost& host, const WindowOverrides& window, const WorkerOptions& options, std::istream& in,
         std::ostream& out)
      : context_(host, window, log_, err_), options_(options), in_(in), out_(out), user_(in, out) {}

  // Parsing with exceptions off turns a malformed line into a discarded value, which is not an
  // object, so bad input gets an error answer instead of ending the loop. The exit status is
  // success whatever the requests were.
  int Serve() {
    for (std::string line; std::getline(in_, line);) {
      if (line.empty()) continue;
      const json request = json::parse(line, nullptr, false);
      if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
        Send(Error("a request is a JSON object with an \"op\""));
        continue;
      }
      // Emptied so that an answer's warnings, errors and report come only from its own request.
      log_.str("");
      err_.str("");
      Send(Answer(request));
    }
    return kExitSuccess;
  }

 private:
  void Send(const json& message) { out_ << Dump(message) << "\n" << std::flush; }

  // A missing key or a non-string value both give the empty string, which callers read as "not
  // given".
  static std::string Text(const json& request, const char* key) {
    return request.contains(key) && request[key].is_string() ? request[key].get<std::string>()
                                                             : std::string();
  }

  // open is the only op allowed without a score. cancel and action are read by the dialog user
  // only while a run is under way, so reaching this point means no dialog is open.
  json Answer(const json& request) {
    const std::string op = request["op"].get<std::string>();
    if (op == "open") return Open(Text(request, "path"), Text(request, "name"));
    if (!context_.Score().document) return Error("no score is open");
    if (op == "run") return RunRequest(request);
    if (op == "score") return Score(Text(request, "format"));
    if (op == "engraving") return Engraving();
    if (op == "undo" || op == "redo") return Step(op);
    if (op == "cancel" || op == "action") return Error("no dialog is open");
    return Error("no request \"" + op + "\" (open, run, score, engraving, undo, redo)");
  }

  // Messages name the score as the user knows it, not the session's file.
  std::string Named(const std::string& text) const { return ReplaceAll(text, path_, name_); }
  // Trailing newlines are dropped so that the text can stand as one error message; the session's
  // path is shown under the score's name.
  std::string ErrText() const {
    std::string text = Named(err_.str());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  // An empty path falls back to the worker's --score, and an empty --score as well means the demo.
  // "none" selects no region. path_ and name_ are set before Select so that errors raised while
  // reading already name the score as the user knows it.
  json Open(const std::string& path, const std::string& name) {
    const std::string chosen = path.empty() ? options_.score : path;
    RunOptions options;
    options.score = chosen;
    options.select = "none";
    // A score of the same path would not be read again, nor the demo while
    // another is open.
    if (chosen.empty()) context_.CloseScore();
    path_ = chosen;
    name_ = path.empty() ? (options_.score.empty() ? "the demo score" : options_.score) : name;
    // On failure the answer is whatever reading the score wrote to the error stream.
    if (context_.Select(options) != kExitSuccess) return Error(ErrText());
    context_.NameScore(name_);
    const OpenScore& score = context_.Score();
    json numbers = json::array();
    // Labels follow measure order from 1 to MeasureCount, so the array's index plus one is the
    // measure number.
    for (int m = 1; m <= score.document->MeasureCount(); ++m) numbers.push_back(score.numbers.Label(m));
    return json{{"event", "opened"},
                {"name", name_},
                {"measures", score.document->MeasureCount()},
                {"numbers", std::move(numbers)},
                {"musicxml", score.source != nullptr},
                {"warnings", Lines(ErrText())},
                {"records", RowsJson(ListTempoRecords(*score.document), score.numbers)},
                {"parts", PartsJson(score)},
                {"canUndo", context_.CanUndo()},
                {"canRedo", context_.CanRedo()}};
  }

  // What the page needs to offer the parts by name: a score read from
  // anything but MusicXML has none.
  static json PartsJson(const OpenScore& score) {
    json parts = json::array();
    if (score.source == nullptr) return parts;
    for (const ScorePart& part : score.source->Parts())
      parts.push_back(json{{"id", part.id}, {"name", part.name}, {"shown", part.shown}});
    return parts;
  }

  // A part given as a number is as good as its digits; anything else that is
  // not text is refused rather than taken for the top part.
  json RunRequest(const json& request) {
    std::string part;
    if (request.contains("part") && !request["part"].is_null()) {
      const json& given = request["part"];
      if (given.is_string()) {
        part = given.get<std::string>();
      } else if (given.is_number_unsigned()) {
        part = std::to_string(given.get<std::uint64_t>());
      } else {
        return Error("\"part\" is a part's id, number or name, not " + std::string(given.type_name()));
      }
    }
    return Run(Text(request, "select"), part);
  }

  // The score as it was before the last run (undo) or after the last run
  // undone (redo), with what that changed in its tempo records.
  json Step(const std::string& op) {
    // score refers to the context's open score, so the rows after the step are read again through
    // the same reference once Undo or Redo has changed the document.
    const OpenScore& score = context_.Score();
    const std::vector<TempoRow> rowsBefore = ListTempoRecords(*score.document);
    if (!(op == "undo" ? context_.Undo() : context_.Redo()))
      return Error(op == "undo" ? "no run to undo" : "no run to redo");
    const std::vector<TempoRow> rowsAfter = ListTempoRecords(*score.document);
    const TempoChange change = CompareTempoRecords(rowsBefore, rowsAfter);
    return json{{"event", "state"},
                {"action", op},
                {"records", RowsJson(rowsAfter, score.numbers)},
                {"written", RowsJson(change.written, score.numbers)},
                {"removed", RowsJson(change.removed, score.numbers)},
                {"timing", TimingJson(*score.document, std::nullopt)},
                {"canUndo", context_.CanUndo()},
                {"canRedo", context_.CanRedo()}};
  }

  json Run(const std::string& select, const std::string& part) {
    const OpenScore& score = context_.Score();
    RunOptions options;
    options.select = select;
    options.part = part;
    // With no selection, the whole score is timed: 12 measures give "#1-#12". options.select stays
    // empty, so the run itself still gets no selection. The region is parsed before the run,
    // against the measures as they stand.
    const Result<std::optional<EREGION>> region =
        ParseSelection(select.empty() ? "#1-#" + std::to_string(score.document->MeasureCount()) : select,
                       *score.document, score.numbers, score.beatLengths);
    if (!region) return Error("--select " + select + ": " + region.error());
    // A plot is asked for only when the worker has a folder to write it in.
    if (!options_.dir.empty()) options.plot = options_.dir + "/plot.svg";
    // A copy, not a reference, because the run changes the document that timingBefore must still
    // measure.
    const Document before = *score.document;
    const std::vector<TempoRow> rowsBefore = ListTempoRecords(before);
    // The dialog user reads the requests that follow on the input, and only during this run; it is
    // cleared afterwards so that nothing outside a run is answered by it.
    context_.SetDialogUser(&user_);
    const int status = context_.Run(options);
    context_.SetDialogUser(nullptr);
    const std::vector<TempoRow> rowsAfter = ListTempoRecords(*score.document);
    const TempoChange change = CompareTempoRecords(rowsBefore, rowsAfter);
    std::vector<std::string> warnings, errors;
    // Only lines starting with the warning prefix count as warnings; every other line is reported
    // as an error.
    for (const std::string& line : Lines(ErrText())) {
      (line.rfind("fxhost: warning: ", 0) == 0 ? warnings : errors).push_back(line);
    }
    json result{{"event", "result"},
                {"status", status},
                {"report", Named(log_.str())},
                {"errors", errors},
                {"warnings", warnings},
                {"before", RowsJson(rowsBefore, score.numbers)},
                {"after", RowsJson(rowsAfter, score.numbers)},
                {"written", RowsJson(change.written, score.numbers)},
                {"removed", RowsJson(change.removed, score.numbers)},
                {"timingBefore", TimingJson(before, *region)},
                {"timingAfter", TimingJson(*score.document, *region)},
                {"canUndo", context_.CanUndo()},
                {"canRedo", context_.CanRedo()}};
    if (!options.plot.empty()) {
      // A plot that is missing or larger than the cap leaves "plot" out of the answer without
      // turning it into an error.
      Result<std::string> plot = ReadFileCapped(options.plot, kMaxScoreBytes, "a plot");
      if (plot) result["plot"] = std::move(plot).value();
    }
    return result;
  }

  json Score(const std::string& format) {
    const OpenScore& score = context_.Score();
    if (format == "midi") {
      // The score's tempo map, as fxhost run --midi writes it.
      const MidiTempoMap midi = TempoMapMidi(*score.document);
      return json{{"event", "score"},
                  {"format", format},
                  {"base64", Base64(midi.bytes)},
                  {"warnings", midi.warnings}};
    }
    const char* extension = format == "json"       ? ".json"
                            : format == "musicxml" ? ".musicxml"
                            : format == "mxl"      ? ".mxl"
                                                   : nullptr;
    if (extension == nullptr) return Error("no score format \"" + format + "\" (json, musicxml, mxl, midi)");
    if (options_.dir.empty()) return Error("the worker has no folder to write the score in");
    const std::string path = options_.dir + "/score" + extension;
    // The score is written to a file in the session's folder, read back and deleted; the returned
    // lines become the answer's warnings.
    Result<std::vector<std::string>> written =
        WriteScore(score.source.get(), *score.document, path, context_.WrittenChoices());
    if (!written) return Error(Named(written.error()));
    Result<std::string> bytes = ReadFileCapped(path, kMaxScoreBytes, "a score file");
    // Deleted before the read result is checked, so the file is not left behind when reading it
    // back fails.
    std::remove(path.c_str());
    if (!bytes) return Error(bytes.error());
    return json{{"event", "score"}, {"format", format}, {"base64", Base64(*bytes)}, {"warnings", *written}};
  }

  json Engraving() {
    const OpenScore& score = context_.Score();
    // A score not read from MusicXML has no source to export, so it gets whole-measure rests in
    // its measures instead. An export error from Score is passed on unchanged, since its event is
    // not "score".
    if (score.source == nullptr) {
      return json{{"event", "engraving"},
                  {"placeholder", true},
                  {"musicxml", PlaceholderMusicXml(*score.document, score.numbers)}};
    }
    json exported = Score("musicxml");
    if (exported["event"] != "score") return exported;
    return json{{"event", "engraving"}, {"placeholder", false}, {"base64", exported["base64"]}};
  }

  // Declared before context_ on purpose, because members are constructed in declaration order and
  // the context's constructor takes them.
  std::ostringstream log_;
  std::ostringstream err_;
  RunContext context_;
  // Held by reference, so the WorkerOptions must outlive the Worker.
  const WorkerOptions& options_;
  std::istream& in_;
  std::ostream& out_;
  // Built on the same streams that Serve reads and Send writes, so the dialog's requests and
  // answers share one line protocol.
  ProtocolUser user_;
  // The session's file path and the user's name for the score; Named swaps the first for the
  // second in every message.
  std::string path_;
  std::string name_;
};

// Durations are in units where a whole note is 4096, which matches the 1024 divisions per quarter
// written below. The shortest beat type that divides the measure exactly wins: 3072 gives 3/4, and
// 3584 (not a whole number of quarters) gives 7/8. If no type divides it, the result is empty and
// no time element is written.
std::string TimeSignature(std::int32_t duration) {
  for (const int type : {4, 8, 16, 32}) {
    const std::int32_t unit = 4096 / type;
    if (duration % unit == 0)
      return "<time><beats>" + std::to_string(duration / unit) + "</beats><beat-type>" +
             std::to_string(type) + "</beat-type></time>";
  }
  return {};
}

// Works character by character, so an '&' already in the text is escaped once and never re-read.
// Apostrophes are left alone, which is enough for text and double-quoted attributes.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Writes one unnamed part. Measure 1 carries the divisions, the clef and its time signature, and a
// later measure repeats the attributes only when its time text differs from the last one written.
// Each measure holds a single whole-measure rest lasting the measure's duration.
std::string PlaceholderMusicXml(const Document& document, const MeasureNumbers& numbers) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">"
      "<part-list><score-part id=\"P1\"><part-name></part-name></score-part></part-list><part id=\"P1\">\n";
  std::string time;
  for (int m = 1; m <= document.MeasureCount(); ++m) {
    const std::int32_t duration = document.MeasureDuration(m);
    xml += "<measure number=\"" + XmlEscape(numbers.Label(m)) + "\">";
    const std::string thisTime = TimeSignature(duration);
    if (m == 1 || thisTime != time) {
      xml += "<attributes>";
      if (m == 1) xml += "<divisions>1024</divisions><clef><sign>G</sign><line>2</line></clef>";
      xml += thisTime + "</attributes>";
      time = thisTime;
    }
    xml += "<note><rest measure=\"yes\"/><duration>" + std::to_string(duration) +
           "</duration></note></measure>\n";
  }
  return xml + "</part></score-partwise>\n";
}

// Three bytes become four digits. A final single byte gives two digits and "==", and a final pair
// gives three digits and "=": "Ma" gives "TWE=". The casts to unsigned char stop bytes of 0x80 and
// above from sign-extending into the higher bits.
std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size, rather than subtracting from the size, so that short inputs cannot
  // wrap the unsigned index.
  for (; i + 2 < bytes.size(); i += 3) {
    const auto n = (static_cast<unsigned char>(bytes[i]) << 16) |
                   (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += {kDigits[(n >> 18) & 63], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
  }
  if (i + 1 == bytes.size()) {
    const auto n = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kDigits[(n >> 18) & 63], kDigits[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const auto n =
        (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kDigits[(n >> 18) & 63], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], '='};
  }
  return out;
}

void AddWorkerOptions(CLI::App& command, WorkerOptions& options) {
  command.add_option("--score", options.score, "Score that open gives without a path; default: the demo");
  command.add_option("--dir", options.dir, "The session's folder, for the worker's own files");
}

// cout is flushed first so that anything already buffered reaches the real standard output. dup
// keeps that output as the answer channel, and dup2 then points descriptor 1 at standard error, so
// later prints to stdout by the plug-in or its libraries land on stderr. If either call fails,
// nothing is served.
int RunWorkerProcess(PluginHost& host, const WindowOverrides& window, const WorkerOptions& options) {
  std::cout.flush();
  const int answers = dup(STDOUT_FILENO);
  if (answers < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::cerr << "fxhost: worker: cannot set its output apart\n";
    return kExitUsage;
  }
  // A libstdc++ extension that turns the saved descriptor into a stream buffer for the worker's
  // answers.
  __gnu_cxx::stdio_filebuf<char> buffer(answers, std::ios::out);
  std::ostream out(&buffer);
  return RunWorker(host, window, options, std::cin, out);
}

// The length must be a multiple of 4, and empty text decodes to an empty string. '=' is accepted
// only in the last group, at its third or fourth place.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t n = 0;
    int padding = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int digit = -1;
      if (c >= 'A' && c <= 'Z') digit = c - 'A';
      if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
      if (c >= '0' && c <= '9') digit = c - '0' + 52;
      if (c == '+') digit = 62;
      if (c == '/') digit = 63;
      // Padding only at the end of the text, and at most two.
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++padding;
        digit = 0;
      } else if (digit < 0 || padding > 0) {
        return std::nullopt;
      }
      n = (n << 6) | static_cast<std::uint32_t>(digit);
    }
    // The first byte is always kept; two padding characters drop the second and third bytes, and
    // one drops only the third.
    out += static_cast<char>((n >> 16) & 0xFF);
    if (padding < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

int RunWorker(PluginHost& host, const WindowOverrides& window, const WorkerOptions& options, std::istream& in,
              std::ostream& out) {
  return Worker(host, window, options, in, out).Serve();
}

}  // namespace fxhost::cli
