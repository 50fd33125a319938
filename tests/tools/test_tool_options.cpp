// Every tool of ours answers --help and -h, and will not write to a name that is an option mistyped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace molverik::testing {
namespace {

namespace fs = std::filesystem;

struct Tool {
    const char* path;
    const char* usage_start;
    // Arguments before the output name, and after it; empty for a tool
    // that writes no file.
    std::string before_output;
    std::string after_output;
    bool writes = true;
};

const std::vector<Tool>& tools() {
    static const std::vector<Tool> list = {
        {MAKE_STANDIN_DATA, "usage: make-standin-data", "--tones", ""},
        {MAKE_ICON, "usage: make-icon", "png 16", ""},
        {PACK_EXE, "usage: pack-exe", "/dev/null", ""},
        {UNPACK_EXE, "usage: unpack-exe", "/dev/null", ""},
        {RENDER_MOD, "usage: render-mod", "/dev/null", ""},
        {RENDER_SCREEN, "usage: render-screen", "--glyph-sheet", ""},
        {FONT_TO_SOURCE, "usage: font_to_source", "", "/dev/null"},
        {FRAME_PACING, "usage: frame-pacing", "", "", false},
    };
    return list;
}

TEST(ToolOptions, HelpIsTheUsageOnStandardOutput) {
    TempDir dir;
    ScopedCwd in(dir.path());
    for (const Tool& tool : tools()) {
        for (const char* ask : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(tool.path) + " " + ask);
            // Where an output would stand, so that nothing is made of it either.
            const CommandRun run = run_command_output(quoted(tool.path) + " " + tool.before_output + " " + ask);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out.rfind(tool.usage_start, 0), 0u) << run.out;
        }
    }
    EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing written for a request for help";
}

TEST(ToolOptions, AnOutputNamedLikeAnOptionIsRefused) {
    TempDir dir;
    ScopedCwd in(dir.path());
    for (const Tool& tool : tools()) {
        if (!tool.writes) continue;
        for (const char* name : {"--hepl", "-o"}) {
            SCOPED_TRACE(std::string(tool.path) + " " + name);
            const CommandRun run =
                run_command(quoted(tool.path) + " " + tool.before_output + " " + name + " " + tool.after_output);
            EXPECT_EQ(run.status, 2);
            EXPECT_FALSE(run.err.empty());
        }
    }
    EXPECT_TRUE(fs::is_empty(dir.path())) << "no file or folder named like an option";
}

}  // namespace
}  // namespace molverik::testing
