// A test that runs the built fxhost and plug-in as a user runs them, in a
// folder of its own that it leaves nothing in.
#ifndef TESTS_SUPPORT_FXHOST_TEST_H
#define TESTS_SUPPORT_FXHOST_TEST_H

#if !defined(FXHOST) || !defined(PLUGIN_MODULE)
#error "the test's target defines FXHOST and PLUGIN_MODULE as the built programs (tests/e2e/CMakeLists.txt)"
#endif

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program.h"

namespace testsupport {

class FxhostTest : public testing::Test {
 protected:
  // Named after the test, so that a folder left by a crash says whose it is.
  void SetUp() override {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test.test_suite_name()) + "_" + test.name();
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    dir_ = std::filesystem::temp_directory_path() / ("fxhost_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  CliRun Run(const std::string& command, const Limits& limits = {}) const {
    return RunCapturing(command, (dir_ / "stderr.txt").string(), limits);
  }
  CliRun Fxhost(const std::string& arguments, const Limits& limits = {}) const {
    return Run(std::string(FXHOST) + " --plugin " + PLUGIN_MODULE + " " + arguments, limits);
  }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return In(name);
  }
  // What another program plays from a score: MuseScore 3's MIDI of it,
  // written to the test's folder as midiName, made with MuseScore's own
  // settings in a private folder. Its path.
  std::string MuseScoreMidi(const std::string& score, const std::string& midiName = "musescore.mid") const {
    std::filesystem::create_directories(dir_ / "config/MuseScore");
    std::filesystem::create_directories(dir_ / "runtime");
    std::filesystem::permissions(dir_ / "runtime", std::filesystem::perms::owner_all);
    std::string midi = In(midiName);
    const CliRun run = Run("XDG_CONFIG_HOME=" + In("config") + " XDG_RUNTIME_DIR=" + In("runtime") +
                           " QT_QPA_PLATFORM=offscreen timeout 120 mscore3 -o " + midi + " " + score);
    EXPECT_EQ(run.exit_code, 0) << score << ": " << run.err;
    return midi;
  }

  std::filesystem::path dir_;
};

}  // namespace testsupport

#endif  // TESTS_SUPPORT_FXHOST_TEST_H
