// The real program, started the way a user starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/run_command.h"
#include "pklite/pklite_pack.h"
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

// A special file in the place of each executable ends the start as an
// unreadable one does. The time limit only keeps a regression from hanging
// the run; the program needs no more than a moment.
TEST(Program, SpecialFilesInThePlaceOfTheExecutablesAreUnreadable) {
    struct Kind {
        const char* what;
        const char* make;  // shell command making the file "$1"
    };
    const Kind kinds[] = {
        {"FIFO", "mkfifo \"$1\""},
        {"directory", "mkdir \"$1\""},
        {"device", "ln -s /dev/zero \"$1\""},
    };
    for (const char* name : {"MOLVERIK.EXE", "ZOPPA_#1.EXE", "ZOPPA_#2.EXE"}) {
        for (const Kind& kind : kinds) {
            testing::TempDir dir;
            for (const char* other : {"MOLVERIK.EXE", "ZOPPA_#1.EXE", "ZOPPA_#2.EXE", "SAVELMA.QRD"}) {
                if (std::string(other) != name) dir.write(other, "");
            }
            ASSERT_EQ(std::system(("sh -c '" + std::string(kind.make) + "' - " + testing::quoted(dir.path() / name)).c_str()), 0);
            const CommandRun run = testing::run_command(
                "cd " + testing::quoted(dir.path()) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 60 " +
                testing::quoted(MOLVERIK_BINARY));
            std::string expected;
            for (const char* exe : {"MOLVERIK.EXE", "ZOPPA_#1.EXE", "ZOPPA_#2.EXE"}) {
                expected += std::string("molverik: ") + (std::string(exe) == name ? "cannot open " : "no picture found in ") +
                            exe + "\n";
            }
            EXPECT_EQ(run.status, 1) << kind.what << " as " << name;
            EXPECT_EQ(run.err, expected) << kind.what << " as " << name;
        }
    }
}

// The program's peak resident memory in KiB, from the kernel's own count
// for the child, with its exit status and standard error.
struct MeasuredRun {
    int status = -1;
    std::string err;
    long peak_kib = -1;
};

MeasuredRun run_program_measured(const std::filesystem::path& dir) {
    MeasuredRun run;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_fds[1], 2);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) dup2(null_fd, 1);
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(MOLVERIK_BINARY, MOLVERIK_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_fds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) run.err.append(buffer, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int raw = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &raw, 0, &usage) != child) return run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.peak_kib = usage.ru_maxrss;
    return run;
}

// Executables crafted to unpack without end (about 92 output bytes to each
// input byte) or too large to be DOS programs at all fail with the ordinary
// messages, and none of them takes the machine's memory.
TEST(Program, CraftedExecutablesFailWithoutTakingMemory) {
    testing::TempDir dir;
    // Made in a child of their own: a child's peak counts what it shares with
    // this process when forked, so the large buffers must never live here.
    const pid_t maker = fork();
    ASSERT_GE(maker, 0);
    if (maker == 0) {
        dir.write("MOLVERIK.EXE", tools::pklite_runaway_file(std::size_t{64} << 20));
        dir.write("ZOPPA_#1.EXE", tools::pklite_runaway_file(std::size_t{1} << 20));
        dir.write("ZOPPA_#2.EXE", tools::pklite_runaway_file(3000000));
        dir.write("SAVELMA.QRD", "");
        _exit(0);
    }
    int made = -1;
    ASSERT_EQ(waitpid(maker, &made, 0), maker);
    ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0);
    const MeasuredRun run = run_program_measured(dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "molverik: cannot open MOLVERIK.EXE\n"
              "molverik: no picture found in ZOPPA_#1.EXE\n"
              "molverik: cannot open ZOPPA_#2.EXE\n");
    std::printf("peak resident memory: %ld KiB\n", run.peak_kib);
    EXPECT_GT(run.peak_kib, 0);
    EXPECT_LT(run.peak_kib, 64 * 1024);
}

}  // namespace
}  // namespace molverik
