// fxhost worker as fxhost serve drives it: request lines in, answer lines
// out, the built plug-in behind it. Undo and redo give the score's file back
// byte for byte; the MIDI it gives is what fxhost run --midi writes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fxhost/cli/commands/worker_command.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fixture that gives each test its own scratch directory, runs the fxhost binary against
// PLUGIN_MODULE, feeds the worker one JSON request per line and reads result files back as raw
// bytes.
class FxhostWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the directory unique. Tests in other processes, and
    // other tests in this one, never share requests.txt, stderr.txt or the run outputs.
    dir_ = fs::temp_directory_path() / ("fxhost_worker_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // remove_all deletes the whole directory, including every file the fxhost runs wrote into it.
  void TearDown() override { fs::remove_all(dir_); }

  // The call has a 120-second timeout and reads stdin from input, which defaults to /dev/null so
  // nothing waits for a terminal. Only stdout is returned. stderr goes to stderr.txt, and each
  // call overwrites the previous one's.
  std::string Fxhost(const std::string& arguments, const std::string& input = "/dev/null") {
    return testsupport::RunProgram("timeout 120 " + std::string(FXHOST) + " --plugin " + PLUGIN_MODULE + " " +
                                   arguments + " 2>" + (dir_ / "stderr.txt").string() + " <" + input)
        .output;
  }

  // The worker's answers to the requests, one for each.
  std::vector<json> Worker(const std::vector<json>& requests) {
    // Each call rewrites the same requests.txt, so one test can call Worker several times in a
    // row.
    const fs::path input = dir_ / "requests.txt";
    {
      // The inner scope closes the stream, so the file is flushed before fxhost reads it.
      std::ofstream out(input);
      for (const json& request : requests) out << request.dump() << "\n";
    }
    // The worker is expected to answer each request with exactly one line, so answers[i] belongs
    // to requests[i].
    std::istringstream lines(Fxhost("worker --dir " + dir_.string(), input.string()));
    std::vector<json> answers;
    // allow_exceptions=false turns a line that is not JSON into a discarded value instead of
    // throwing, so the size and field assertions report it.
    for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line, nullptr, false));
    return answers;
  }

  std::string Read(const fs::path& path) {
    // Binary mode keeps the bytes unchanged, so comparisons with the worker's decoded base64 are
    // byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path dir_;
};

// Requests shared by the tests. kRun starts a run on the selection; the dialog it opens is
// answered by a later "action" request.
const json kOpenCorpus = {{"op", "open"}, {"path", CORPUS_SCORE}, {"name", "quartet.musicxml"}};
const json kRun = {{"op", "run"}, {"select", "#2-#4"}};
// Types 80 and 100 into dialog items 10 and 19 and clicks 1. MidiIsWhatRunWrites and
// RunWritesIntoThePartAsked compare against CLI runs with --start q=80 --stop q=100.
const json kAccelerando = {{"op", "action"}, {"actions", "type 10 80; type 19 100; click 1"}};
const json kMusicXml = {{"op", "score"}, {"format", "musicxml"}};
const json kUndo = {{"op", "undo"}};
const json kRedo = {{"op", "redo"}};

TEST_F(FxhostWorker, UndoAndRedoGiveTheFileBackByteForByte) {
  // The answers, in request order: opened, the score before, kRun's answer, the run's result, the
  // score after, undo's state, the score after undo, redo's state, the score after redo, and the
  // second redo's error.
  const std::vector<json> a = Worker(
      {kOpenCorpus, kMusicXml, kRun, kAccelerando, kMusicXml, kUndo, kMusicXml, kRedo, kMusicXml, kRedo});
  ASSERT_EQ(a.size(), 10u);
  ASSERT_EQ(a[0]["event"], "opened") << a[0];
  EXPECT_EQ(a[0]["canUndo"], false);
  ASSERT_EQ(a[3]["event"], "result") << a[3];
  ASSERT_EQ(a[3]["status"], 0) << a[3];
  EXPECT_EQ(a[3]["canUndo"], true);
  const json& original = a[1]["base64"];
  const json& afterRun = a[4]["base64"];
  // The base64 strings are compared as JSON values. Equal strings mean the run changed nothing,
  // and the undo checks below would prove nothing.
  EXPECT_NE(original, afterRun) << "the run changed nothing to undo";
  ASSERT_EQ(a[5]["event"], "state") << a[5];
  // Undo takes away what the run wrote and gives back what it removed.
  EXPECT_EQ(a[5]["removed"], a[3]["written"]);
  EXPECT_EQ(a[5]["written"], a[3]["removed"]);
  // After undo, the record count reported must equal the count the result gave as "before"; after
  // redo (a[7]) it must equal "after".
  EXPECT_EQ(a[5]["records"], a[3]["before"]);
  EXPECT_EQ(a[5]["canUndo"], false);
  EXPECT_EQ(a[5]["canRedo"], true);
  EXPECT_EQ(a[6]["base64"], original);
  ASSERT_EQ(a[7]["event"], "state") << a[7];
  EXPECT_EQ(a[7]["records"], a[3]["after"]);
  EXPECT_EQ(a[8]["base64"], afterRun);
  // Only one run was made and it has already been redone, so the second redo is refused.
  EXPECT_EQ(a[9]["event"], "error");
  EXPECT_EQ(a[9]["message"], "no run to redo");
}

// Runs that leave the score as it was are nothing to undo.
struct Unchanged {
  // Case name, used in the test's instance name and in failure messages.
  const char* name;
  // Requests sent after kRun to answer or end its dialog; the last one must draw the run's result.
  std::vector<json> dialogAnswers;
};

// Lets gtest print the case's name instead of a dump of the struct's bytes.
void PrintTo(const Unchanged& c, std::ostream* out) { *out << c.name; }

class FxhostWorkerUnchanged : public FxhostWorker, public ::testing::WithParamInterface<Unchanged> {};

TEST_P(FxhostWorkerUnchanged, LeavesNothingToUndo) {
  // Requests: open, run, the case's dialog answers, then undo.
  std::vector<json> requests{kOpenCorpus, kRun};
  requests.insert(requests.end(), GetParam().dialogAnswers.begin(), GetParam().dialogAnswers.end());
  requests.push_back(kUndo);
  const std::vector<json> a = Worker(requests);
  ASSERT_EQ(a.size(), requests.size());
  // The answer before undo's answer belongs to the last dialog answer, which is where the run's
  // result must arrive.
  const json& result = a[a.size() - 2];
  ASSERT_EQ(result["event"], "result") << result;
  // The sum of the sizes of both arrays must be zero, meaning the run wrote and removed nothing.
  EXPECT_EQ(result["written"].size() + result["removed"].size(), 0u) << result;
  EXPECT_EQ(result["canUndo"], false);
  // With nothing recorded, undo must answer with an error.
  EXPECT_EQ(a.back()["event"], "error") << a.back();
}

// Cancel clicks 2 after typing a tempo. CancelRequest sends the worker's own cancel op.
// RefusedTempo types 90 for both tempos, then answers ok and clicks 2. The lambda names each
// instance after the case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FxhostWorkerUnchanged,
    ::testing::Values(Unchanged{"Cancel", {{{"op", "action"}, {"actions", "type 10 70; click 2"}}}},
                      Unchanged{"CancelRequest", {{{"op", "cancel"}}}},
                      Unchanged{"RefusedTempo",
                                {{{"op", "action"}, {"actions", "type 10 90; type 19 90; click 1"}},
                                 {{"op", "action"}, {"actions", "answer ok; click 2"}}}}),
    [](const ::testing::TestParamInfo<Unchanged>& info) { return std::string(info.param.name); });

// The worker's MIDI for the run must be identical to what fxhost run --midi writes for the same
// score, selection and tempos.
TEST_F(FxhostWorker, MidiIsWhatRunWrites) {
  const std::vector<json> a =
      Worker({kOpenCorpus, kRun, kAccelerando, {{"op", "score"}, {"format", "midi"}}});
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(a[3]["event"], "score") << a[3];
  const fs::path midi = dir_ / "run.mid";
  Fxhost("run --score " + std::string(CORPUS_SCORE) + " --select '#2-#4' --start q=80 --stop q=100 --midi " +
         midi.string());
  ASSERT_TRUE(fs::exists(midi));
  const std::string bytes = Read(midi);
  // Without this check, two empty outputs would compare equal.
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(fxhost::cli::FromBase64(a[3]["base64"].get<std::string>()), bytes);
}

// The quartet's two violins share a name, so the page must tell them apart
// by id; the demo has no parts to offer.
TEST_F(FxhostWorker, OpenedListsTheParts) {
  // Each Worker call starts a new fxhost process, so the three opens below begin from a fresh
  // state.
  const std::vector<json> quartet = Worker({kOpenCorpus});
  ASSERT_EQ(quartet.size(), 1u);
  ASSERT_EQ(quartet[0]["event"], "opened") << quartet[0];
  // P1 and P2 have the same name, so only "id" tells them apart.
  const json expected = json::parse(R"([{"id":"P1","name":"Violin","shown":true},
    {"id":"P2","name":"Violin","shown":true},{"id":"P3","name":"Viola","shown":true},
    {"id":"P4","name":"Violoncello","shown":true}])");
  EXPECT_EQ(quartet[0]["parts"], expected);
  // An open with no path opens the demo score.
  const std::vector<json> demo = Worker({{{"op", "open"}}});
  ASSERT_EQ(demo.size(), 1u);
  ASSERT_EQ(demo[0]["event"], "opened") << demo[0];
  EXPECT_EQ(demo[0]["parts"], json::array());
  // Asked for again after the quartet, the demo is what opens, not the quartet under its name.
  const std::vector<json> again = Worker({kOpenCorpus, {{"op", "open"}}});
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1]["name"], "the demo score");
  EXPECT_EQ(again[1]["parts"], json::array());
  EXPECT_EQ(again[1]["measures"], demo[0]["measures"]);
  EXPECT_EQ(again[1]["musicxml"], false);
}

// A run with "part" writes its marks where fxhost run --part does, and the
// score's file keeps them there after the run.
TEST_F(FxhostWorker, RunWritesIntoThePartAsked) {
  json run = kRun;
  // The part is given as the text "2", matching --part 2 in the CLI run below.
  run["part"] = "2";
  const std::vector<json> a = Worker({kOpenCorpus, run, kAccelerando, kMusicXml});
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(a[2]["event"], "result") << a[2];
  ASSERT_EQ(a[2]["status"], 0) << a[2];
  ASSERT_EQ(a[3]["event"], "score") << a[3];
  const fs::path out = dir_ / "run.musicxml";
  Fxhost("run --score " + std::string(CORPUS_SCORE) +
         " --part 2 --select '#2-#4' --start q=80 --stop q=100 --out " + out.string());
  // On failure, the CLI's stderr is printed to show why no file was written.
  ASSERT_TRUE(fs::exists(out)) << Read(dir_ / "stderr.txt");
  EXPECT_EQ(fxhost::cli::FromBase64(a[3]["base64"].get<std::string>()), Read(out));
  // The same run without --part goes to top.musicxml. A difference from out shows the part
  // actually changed where the marks went.
  Fxhost("run --score " + std::string(CORPUS_SCORE) + " --select '#2-#4' --start q=80 --stop q=100 --out " +
         (dir_ / "top.musicxml").string());
  EXPECT_NE(Read(dir_ / "top.musicxml"), Read(out)) << "the part made no difference";
}

// A part the score lacks is refused as fxhost run --part refuses it, in the
// same line, before the dialog opens; one given as neither text nor a number
// is refused too. Either way the score stays as it was.
struct BadPart {
  const char* name;
  // Sent as the run's "part" value, either text, a number or an array.
  json part;
  const char* cliPart;  // as fxhost run --part takes it; null: no such run
};

void PrintTo(const BadPart& c, std::ostream* out) { *out << c.name; }

class FxhostWorkerBadPart : public FxhostWorker, public ::testing::WithParamInterface<BadPart> {};

TEST_P(FxhostWorkerBadPart, IsRefusedAndNothingRuns) {
  json run = kRun;
  run["part"] = GetParam().part;
  // Answers: opened, the score before, the run's answer, the score after, then undo's answer.
  const std::vector<json> a = Worker({kOpenCorpus, kMusicXml, run, kMusicXml, kUndo});
  ASSERT_EQ(a.size(), 5u);
  const json& answer = a[2];
  // A part that does not exist gets a result with status 2 and no records changed. Its "errors"
  // must be exactly the CLI's refusal message.
  if (GetParam().cliPart != nullptr) {
    ASSERT_EQ(answer["event"], "result") << answer;
    EXPECT_EQ(answer["status"], 2) << answer;
    EXPECT_EQ(answer["written"].size() + answer["removed"].size(), 0u) << answer;
    // This CLI run has no tempos and reads stdin from /dev/null. Only its stderr refusal is used.
    Fxhost("run --score " + std::string(CORPUS_SCORE) + " --select '#2-#4' --part '" + GetParam().cliPart +
           "'");
    std::string refusal = Read(dir_ / "stderr.txt");
    ASSERT_FALSE(refusal.empty());
    // Drops one trailing newline so the text matches the single string in "errors".
    if (refusal.back() == '\n') refusal.pop_back();
    EXPECT_EQ(answer["errors"], json::array({refusal})) << answer;
  } else {
    ASSERT_EQ(answer["event"], "error") << answer;
    // A part given as an array gets an "error" answer instead of a result.
    EXPECT_EQ(answer["message"], "\"part\" is a part's id, number or name, not array");
  }
  // Equal base64 before and after the refused run means the score's file is unchanged.
  EXPECT_EQ(a[3]["base64"], a[1]["base64"]);
  EXPECT_EQ(a[4]["event"], "error") << "a refused run left something to undo: " << a[4];
}

// "Piano" is not in the quartet. The quartet has four parts, so 5 is past the last. "Violin" names
// both P1 and P2. The array is neither text nor a number.
INSTANTIATE_TEST_SUITE_P(Cases, FxhostWorkerBadPart,
                         ::testing::Values(BadPart{"UnknownName", "Piano", "Piano"},
                                           BadPart{"NumberPastTheLast", 5, "5"},
                                           BadPart{"SharedName", "Violin", "Violin"},
                                           BadPart{"NotText", json::array({2}), nullptr}),
                         [](const ::testing::TestParamInfo<BadPart>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FxhostWorker, SessionUndoesAndRedoesRuns) {
  const fs::path session = dir_ / "session.txt";
  // One run line, then undo, redo, undo, undo. The temporary stream flushes when the statement
  // ends, before the session is run.
  std::ofstream(session) << "--select 5-12 --start q=60 --stop q=120\nundo\nredo\nundo\nundo\n";
  const std::string out = Fxhost("session " + session.string());
  const std::string err = Read(dir_ / "stderr.txt");
  // The run's own count: "Removed R tempo record(s), wrote W tempo record(s)."
  const auto at = out.find("Removed ");
  ASSERT_NE(at, std::string::npos) << out;
  std::istringstream counts(out.substr(at + 8));
  int removed = -1, written = -1;
  std::string words;
  // For "Removed 3 tempo record(s), wrote 5 tempo record(s).", removed=3. The three skipped words
  // are "tempo", "record(s)," and "wrote", then written=5.
  counts >> removed >> words >> words >> words >> written;
  ASSERT_GT(written, 0) << out;
  // Undo reverses the run: it removes the W records written and writes back the R removed. Redo
  // reports the run's own counts.
  const std::string undone =
      "removed " + std::to_string(written) + ", wrote " + std::to_string(removed) + " tempo records";
  const std::string redone =
      "removed " + std::to_string(removed) + ", wrote " + std::to_string(written) + " tempo records";
  // Each session line is echoed after its number in the session file, followed by the outcome.
  EXPECT_NE(out.find(":2: undo\nUndid the last run: " + undone), std::string::npos) << out;
  EXPECT_NE(out.find(":3: redo\nRedid the last run: " + redone), std::string::npos) << out;
  EXPECT_NE(out.find(":4: undo\nUndid the last run: " + undone), std::string::npos) << out;
  // After the first undo, the redo and the second undo, the run is undone again, so the fifth line
  // fails. That failure goes to stderr.
  EXPECT_NE(err.find(session.string() + ":5: no run to undo"), std::string::npos) << err;
}

}  // namespace
