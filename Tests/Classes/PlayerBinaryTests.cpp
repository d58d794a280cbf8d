// The real player binary: an empty data folder stops start-up with the console's two lines and
// status 1.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
struct RunResult
{
    std::string output;
    // Stays -1 when the pipe cannot be opened or the command does not end by an ordinary exit.
    int status = -1;
};

RunResult RunPlayer(const std::string& arguments)
{
    RunResult result;
    // The quotes keep a player path with spaces one word for the shell, and 2>&1 puts the error
    // stream into the output the test compares.
    const std::string command = std::string("'") + VORNA_PLAYER_PATH + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(PlayerBinary, EmptyDataFolderQuitsWithStatusOne)
{
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/vorna-player-empty-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    for (const char* extra : {"", "-batchmode -frames 3"})
    {
        const RunResult run = RunPlayer(std::string("-datafolder ") + folder + " " + extra);
        EXPECT_EQ(1, run.status) << extra;
        EXPECT_EQ("No GlobalGameManagers file was found, quitting player!\n   engine intialization failed\n", run.output)
            << extra;
    }
    // rmdir removes only an empty folder.
    rmdir(folder);
}
}
