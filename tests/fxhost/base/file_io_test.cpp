// Reading under a cap and the whole-or-nothing writer, against hostile
// surroundings: links planted where a temporary file might go, a user's own
// files beside the target, endless sources and several writers at once.
#include "fxhost/base/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("file_io_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(FileIo, LeavesLinksAndFilesAtTemporaryNamesAlone) {
  const std::string target = Path("score.json");
  const std::string victim = Path("victim.txt");
  Put(victim, "precious");
  // The old fixed name, and the user's own file of that name next to it.
  fs::create_symlink(victim, target + ".tmp");
  Put(Path("other.json.tmp"), "mine");
  ASSERT_TRUE(fxhost::WriteFileReplacing(target, "{}\n").ok());
  ASSERT_TRUE(fxhost::WriteFileReplacing(Path("other.json"), "[]\n").ok());
  EXPECT_EQ(Get(target), "{}\n");
  EXPECT_EQ(Get(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(target + ".tmp"));
  EXPECT_EQ(Get(Path("other.json.tmp")), "mine");
  // Nothing but the files above is left in the folder: no temporary file.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 5);  // score.json, victim.txt, score.json.tmp, other.json.tmp, other.json
}

TEST_F(FileIo, WritesThroughALinkAndKeepsTheLink) {
  fs::create_directories(dir_ / "real");
  const std::string real = Path("real/score.json");
  Put(real, "old");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  fs::create_symlink("real/score.json", dir_ / "link.json");
  ASSERT_TRUE(fxhost::WriteFileReplacing(Path("link.json"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
  EXPECT_EQ(Get(real), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "a replaced file keeps its permissions";
}

TEST_F(FileIo, RefusesWhatIsNoRegularFileOrNoReachableOne) {
  const fxhost::Status directory = fxhost::WriteFileReplacing(dir_.string(), "x");
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error(),
            dir_.string() + ": is not a regular file (a directory), so it is not replaced");
  fs::create_symlink("nowhere/at/all", dir_ / "dangling");
  const fxhost::Status dangling = fxhost::WriteFileReplacing(Path("dangling"), "x");
  ASSERT_FALSE(dangling.ok());
  EXPECT_NE(dangling.error().find("a symbolic link to a file that cannot be reached"), std::string::npos)
      << dangling.error();
  EXPECT_FALSE(fxhost::WriteFileReplacing("", "x").ok());
}

// Writers that race for one name: the file ends as one writer's whole text,
// never a splice of two.
TEST_F(FileIo, ConcurrentWritersLeaveOneWholeFile) {
  const std::string target = Path("shared.json");
  constexpr int kWriters = 4;
  constexpr int kRounds = 25;
  std::vector<std::string> texts;
  texts.reserve(kWriters);
  for (int w = 0; w < kWriters; ++w) texts.push_back(std::string(200'000, static_cast<char>('a' + w)));
  std::vector<std::thread> writers;
  writers.reserve(kWriters);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int r = 0; r < kRounds; ++r) EXPECT_TRUE(fxhost::WriteFileReplacing(target, texts[w]).ok());
    });
  }
  for (std::thread& writer : writers) writer.join();
  const std::string result = Get(target);
  EXPECT_NE(std::find(texts.begin(), texts.end(), result), texts.end()) << "a spliced file";
}

TEST_F(FileIo, ReadingStopsAtTheCap) {
  const std::string path = Path("big.json");
  Put(path, std::string(1000, ' '));
  EXPECT_TRUE(fxhost::ReadFileCapped(path, 1000).ok());
  const auto capped = fxhost::ReadFileCapped(path, 999, "a dialog script");
  ASSERT_FALSE(capped.ok());
  EXPECT_EQ(capped.error(), path + ": larger than the 999 bytes a dialog script may have");
  // An endless source: refused as soon as it passes the cap, not read to the end.
  const auto start = std::chrono::steady_clock::now();
  const auto endless = fxhost::ReadFileCapped("/dev/zero", 1 << 20);
  EXPECT_FALSE(endless.ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const auto directory = fxhost::ReadFileCapped(dir_.string(), 1000, "a session file");
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error(), dir_.string() + ": is a directory, not a session file");
}

TEST_F(FileIo, SameFileFollowsLinksAndResolvesPathsOfFilesNotThere) {
  Put(Path("a.json"), "x");
  fs::create_symlink("a.json", dir_ / "b.json");
  EXPECT_TRUE(fxhost::SameFile(Path("a.json"), Path("b.json")));
  EXPECT_TRUE(fxhost::SameFile(Path("a.json"), dir_.string() + "/./sub/../a.json"));
  EXPECT_TRUE(
      fxhost::SameFile(Path("new.svg"), dir_.string() + "/../" + dir_.filename().string() + "/new.svg"));
  EXPECT_FALSE(fxhost::SameFile(Path("new.svg"), Path("new2.svg")));
  EXPECT_FALSE(fxhost::SameFile(Path("a.json"), Path("new.svg")));
}

}  // namespace
