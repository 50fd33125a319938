// The real program, started the way a user starts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using testing::CommandRun;

// Runs the program in `dir` headless and collects its standard error.
CommandRun run_program(const std::filesystem::path& dir, const std::string& args) {
    return testing::run_command("cd " + testing::quoted(dir) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                testing::quoted(MOLVERIK_BINARY) + " " + args);
}

const char not_found[] =
    "Original MOLVERIK game files not found.\n"
    "\n"
    "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
    "HISCORE.QRD and the *.PUH files into the \"data\" folder next to\n"
    "this program, or pass the game directory as the first argument.\n";

TEST(Program, EmptyDirectoryReportsTheMissingFilesAndExits1) {
    testing::TempDir dir;
    const CommandRun run = run_program(dir.path(), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, not_found);
}

TEST(Program, ADirectoryArgumentWithoutTheGameIsPassedOverSilently) {
    testing::TempDir dir;
    const CommandRun run = run_program(dir.path(), "--sound-menu /nonexistent-molverik");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, not_found);
}

TEST(Program, AGameDirectoryWithoutThePictureFilesFailsAtThePictures) {
    testing::TempDir dir;
    dir.write("MOLVERIK.EXE", "");
    dir.write("SAVELMA.QRD", "");
    const CommandRun run = run_program(dir.path(), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "molverik: no picture found in MOLVERIK.EXE\n"
              "molverik: cannot open ZOPPA_#1.EXE\n"
              "molverik: cannot open ZOPPA_#2.EXE\n");
}

}  // namespace
}  // namespace molverik
