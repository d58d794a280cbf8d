// The data folder the player starts on (given at launch, maybe relative) is the one the game's
// folders follow: the streaming-assets folder lies in it, not beside the executable.
#include <unistd.h>

#include "FilesTestSupport.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"

using DataFolderTest = FileSystemTest;

TEST_F(DataFolderTest, TheStartedFolderHoldsTheStreamingAssetsUntilItIsCleared)
{
    TempFolder folder;
    const core::string own = GetDataFolder();
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    ASSERT_EQ(0, chdir("/tmp"));
    const std::string name = folder.Path().substr(std::string("/tmp/").size());
    const struct
    {
        std::string given;
        const char* what;
    } cases[] = {{folder.Path(), "absolute"}, {name, "relative to the working directory"}};
    for (const auto& given : cases)
    {
        SetApplicationDataFolder(given.given.c_str());
        EXPECT_EQ(folder.Path(), std::string(GetDataFolder().c_str())) << given.what;
        EXPECT_EQ(folder / "Raw", std::string(GetStreamingAssetsPath().c_str())) << given.what;
        SetApplicationDataFolder("");
    }
    ASSERT_EQ(0, chdir(previous));
    EXPECT_EQ(own, GetDataFolder());
}
