// The content builder: brings the engine up without graphics, builds the data folder the player
// starts from with the engine's own objects and write transfers, and takes the engine down.
//
//   vorna-content-builder -output <folder> [-archive] [-fixture lit|canvas|toolkit|ride|ridingui|start|gi]
//                         [-player <path>] [-without-area-pictures]
//
// Without -fixture the folder holds the game: its build list from the title on, with the game's
// shared assets (its title's area pictures rendered by the player, the one beside the builder or
// -player's, on a first build in a work folder; -without-area-pictures builds the game without
// them); with -fixture start the engine's sample scenes with the same shared assets.
// With -fixture lit the folder holds the lit fixture alone: the global managers, the shaders and
// one scene with the fixture's camera, light and cube; with -fixture canvas the canvas drawing
// fixture's scene; with -fixture toolkit the toolkit fixture's one scene of UI instead; with
// -fixture ride the ride fixture's strip, wall and the game's rider (with the game's generated
// assets); with -fixture ridingui the riding scene's UI; with -fixture gi two scenes of realtime-GI
// systems with their precomputed data.
// With -archive the folder receives the player data archive "data.vorna3d" holding the same
// files. The game's raw files (the menu demo's recorded runs, the ride rules and the sample
// bundle the start scene reads) go into the folder's streaming-assets folder "Raw" either way. An
// output folder named "Data" is a bundle's: the bundle's Info.plist is written beside it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "Classes/Registrations/BuildRegistrationLists.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/AreaPictureContent.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"
#include "Tools/ContentBuilder/Fixtures/GIFixtureContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Assets/DemoRecordingContent.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/Assets/GameAssetsContent.h"
#include "Tools/ContentBuilder/Assets/IMGUIContent.h"
#include "Tools/ContentBuilder/Builder/GlobalManagersContent.h"
#include "Tools/ContentBuilder/Builder/GameCenterDescriptionsContent.h"
#include "Tools/ContentBuilder/Builder/InfoPlistContent.h"
#include "Tools/ContentBuilder/Builder/LaunchImageContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/RideFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/RidingUIFixtureContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/RawFetchContent.h"
#include "Tools/ContentBuilder/Fixtures/SampleBundleContent.h"
#include "Tools/ContentBuilder/Fixtures/SceneTourContent.h"
#include "Tools/ContentBuilder/Assets/PrimitiveMeshContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Fixtures/SpriteContent.h"
#include "Tools/ContentBuilder/Fixtures/ToolkitLocalizationContent.h"
#include "Tools/ContentBuilder/Fixtures/UIToolkitFixtureContent.h"

namespace
{
const char* const kDataArchiveName = "data.vorna3d";
const char* const kArchiveStagingName = "data.vorna3d.contents";
const uint64_t kArchiveChunkSize = 131072;

// Creates the folder and the folders above it that are missing.
bool CreateFolders(const core::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != core::string::npos; slash = folder.find('/', slash + 1))
    {
        const core::string parent = folder.substr(0, slash);
        if (!IsDirectoryPath(parent.c_str()) && !CreateDirectoryAtPath(parent.c_str()))
            return false;
    }
    return IsDirectoryPath(folder.c_str()) || CreateDirectoryAtPath(folder.c_str());
}

// The game's content, or a fixture's: its scenes and whether the game's shared assets join them.
struct ContentSet
{
    const BuildScene* scenes = nullptr;
    size_t sceneCount = 0;
    bool gameAssets = true;
    // The managers' game settings (the game's build alone).
    bool gameSettings = false;
    // The player skins meshes on the device (the start fixture's GPU-skinned bar).
    bool gpuSkinning = false;
    // The game's generated assets (atlas, fonts, string table, sounds): the game's build and the
    // fixtures that carry the game's rider.
    bool generatedAssets = false;
    // The default font and the string table (the toolkit fixture's labels).
    bool toolkitTexts = false;
    // The default font alone (the canvas fixture's texts), without the game's assets.
    bool defaultFont = false;
    // Files of the fixture's own written beside the build.
    bool (*writeFiles)(const core::string& folder) = nullptr;
};

bool BuildContent(const core::string& folder, const ContentSet& set)
{
    ContentBuild build;
    if (!AddGlobalManagers(build, set.scenes, set.sceneCount, set.gameSettings, set.gpuSkinning))
        return false;
    if (set.gameAssets && !AddParkNotes(build))
        return false;
    if (!AddShaderAssets(build) || !AddSpritesMaterial(build) || !AddPrimitiveMeshes(build))
        return false;
    if (set.gameAssets)
    {
        TextRenderingPrivate::Font* font = AddDefaultFont(build);
        if (font == nullptr || !AddDefaultGUISkin(build, *font))
            return false;
    }
    if ((set.toolkitTexts || set.defaultFont) && !set.gameAssets && AddDefaultFont(build) == nullptr)
        return false;
    if (set.toolkitTexts && !AddToolkitLocalization(build))
        return false;
    if (set.generatedAssets && !AddGameAssets(build))
        return false;
    return AddBuildScenes(build, set.scenes, set.sceneCount) && build.WriteAll(folder);
}

// The set -fixture names (none: the game's); false for a name no fixture has.
bool ChooseContentSet(ContentSet& set)
{
    const core::string fixture = GetCommandLineArgumentValue("fixture");
    if (fixture.empty())
    {
        set.scenes = GetBuildScenes(set.sceneCount);
        set.gameSettings = true;
        set.generatedAssets = true;
        return true;
    }
    if (fixture == "lit" || fixture == "toolkit")
    {
        set.scenes = fixture == "lit" ? GetLitFixtureScenes(set.sceneCount) : GetToolkitFixtureScenes(set.sceneCount);
        set.gameAssets = false;
        set.toolkitTexts = fixture == "toolkit";
        return true;
    }
    if (fixture == "start")
    {
        set.scenes = GetStartFixtureScenes(set.sceneCount);
        set.gpuSkinning = true;
        return true;
    }
    if (fixture == "ride")
    {
        set.scenes = GetRideFixtureScenes(set.sceneCount);
        set.gameAssets = false;
        set.generatedAssets = true;
        return true;
    }
    if (fixture == "canvas")
    {
        set.scenes = GetCanvasDrawingFixtureScenes(set.sceneCount);
        set.gameAssets = false;
        set.defaultFont = true;
        return true;
    }
    // Realtime-GI scenes with their precomputed data.
    if (fixture == "gi")
    {
        set.scenes = GetGIFixtureScenes(set.sceneCount);
        set.gameAssets = false;
        set.writeFiles = &WriteGIFixtureData;
        return true;
    }
    // The riding-scene UI: its score label draws with the default font.
    if (fixture == "ridingui")
    {
        set.scenes = GetRidingUIFixtureScenes(set.sceneCount);
        set.gameAssets = false;
        set.toolkitTexts = true;
        return true;
    }
    return false;
}

// This program.
core::string BuilderPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? core::string() : core::string(self.c_str());
}

// The player beside the builder, or the one -player names.
core::string PlayerPath()
{
    const core::string named = GetCommandLineArgumentValue("player");
    if (!named.empty())
        return named;
    return core::string((std::filesystem::path(BuilderPath().c_str()).parent_path() / "vorna-player").c_str());
}

// The folder removed with it.
struct WorkFolder
{
    core::string path;
    ~WorkFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path.c_str(), ignored);
    }
};

// The game's build: a first build in a work folder of its own, on which the player renders the
// area pictures the title's tiles show in the build that follows.
bool PrepareAreaPictures(WorkFolder& folder)
{
    char pattern[] = "/tmp/vorna-area-pictures-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        PrintConsole("Could not make a work folder for the area pictures\n");
        return false;
    }
    folder.path = pattern;
    std::vector<core::string> files;
    const bool rendered = RenderAreaPictures(BuilderPath(), {"-without-area-pictures"}, PlayerPath(), folder.path, files);
    SetAreaPictureFiles(files);
    return rendered;
}

bool BuildArchive(const core::string& folder, const ContentSet& set)
{
    const core::string staging = JoinPath(folder.c_str(), kArchiveStagingName);
    DeletePath(staging.c_str(), true);
    const bool built = CreateFolders(staging) && BuildContent(staging, set) &&
                       PackFolderIntoArchive(staging.c_str(), JoinPath(folder.c_str(), kDataArchiveName).c_str(), kCompressionLZ4,
                                             kArchiveChunkSize);
    DeletePath(staging.c_str(), true);
    return built;
}

int Run()
{
    const core::string folder = GetCommandLineArgumentValue("output");
    ContentSet set;
    if (folder.empty() || !ChooseContentSet(set))
    {
        PrintConsole("Usage: vorna-content-builder -output <folder> [-archive] [-fixture lit|canvas|toolkit|ride|ridingui|start|gi]\n");
        return 2;
    }
    if (!CreateFolders(folder))
    {
        PrintConsole("Could not create the output folder '%s'\n", folder.c_str());
        return 1;
    }
    const bool archive = HasCommandLineArgument("archive");
    WorkFolder pictures;
    if (set.gameSettings && !HasCommandLineArgument("without-area-pictures") && !PrepareAreaPictures(pictures))
    {
        PrintConsole("Rendering the area pictures failed\n");
        return 1;
    }
    // The game's raw files lie beside the serialized files or the archive, never inside it.
    if (!(archive ? BuildArchive(folder, set) : BuildContent(folder, set)) ||
        (set.gameAssets && !(AddDemoRecordings(folder) && AddRideRules(folder) && AddSampleBundle(folder))) ||
        (set.writeFiles != nullptr && !set.writeFiles(folder)) || !WriteBundleInfoPlist(folder) ||
        !WriteBundleLaunchImages(folder) || !WriteBundleGameCenterDescriptions(folder))
    {
        PrintConsole("Building the content into '%s' failed\n", folder.c_str());
        return 1;
    }
    PrintConsole("Built the content into '%s'%s\n", folder.c_str(), archive ? " as data.vorna3d" : "");
    return 0;
}
}

int main(int argc, char** argv)
{
    InitializeMainThreadAndArguments(argc, argv);
    ParseCommandLine(argc, argv);
    // The managed runtime first (it registers every internal call), as in the player: the
    // builder makes the scripts' instances to store their fields.
    const char* const managedArguments[] = {""};
    InstallBuildRegistrationLists();
    const bool scripting = InitializeScriptingRuntime("Managed", "Managed", 1, managedArguments);
    CreatePersistentManager();
    int status = 1;
    if (!scripting)
        PrintConsole("The content builder could not initialise the managed runtime\n");
    else if (InitializeEngine())
        status = Run();
    else
        PrintConsole("The content builder could not initialise the engine\n");
    CleanupEngine();
    if (scripting)
        CleanupScriptingRuntime();
    DestroyPersistentManager();
    CleanupMainThreadAndArguments();
    std::fflush(stdout);
    return status;
}
