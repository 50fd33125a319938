// The real program, started the way a user starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace molverik {
namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs the program in `dir` headless and collects its standard error.
ProgramRun run_program(const std::filesystem::path& dir, const std::string& args) {
    const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                MOLVERIK_BINARY + "' " + args + " 2>&1 >/dev/null";
    ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.err.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

const char not_found[] =
    "Original MOLVERIK game files not found.\n"
    "\n"
    "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
    "HISCORE.QRD and the *.PUH files into the \"data\" folder next to\n"
    "this program, or pass the game directory as the first argument.\n";

TEST(Program, EmptyDirectoryReportsTheMissingFilesAndExits1) {
    testing::TempDir dir;
    const ProgramRun run = run_program(dir.path(), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, not_found);
}

TEST(Program, ADirectoryArgumentWithoutTheGameIsPassedOverSilently) {
    testing::TempDir dir;
    const ProgramRun run = run_program(dir.path(), "--sound-menu /nonexistent-molverik");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, not_found);
}

TEST(Program, AGameDirectoryWithoutThePictureFilesFailsAtThePictures) {
    testing::TempDir dir;
    dir.write("MOLVERIK.EXE", "");
    dir.write("SAVELMA.QRD", "");
    const ProgramRun run = run_program(dir.path(), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "molverik: no picture found in MOLVERIK.EXE\n"
              "molverik: cannot open ZOPPA_#1.EXE\n"
              "molverik: cannot open ZOPPA_#2.EXE\n");
}

}  // namespace
}  // namespace molverik
