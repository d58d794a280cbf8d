/*
 * Writes the rules text to disk and puts the script that fetches it into the scene. The two
 * functions do not call each other: one needs just the data folder, the other just the scene, and
 * they meet in the file that the script reads at run time.
 */
#include "Tools/ContentBuilder/Fixtures/RawFetchContent.h"

#include <cstring>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/RawFetch.h"

bool AddRideRules(const core::string& dataFolder)
{
    const core::string folder = JoinPath(dataFolder, kStreamingAssetsFolderName);
    const core::string path = JoinPath(folder, kRideRulesFileName);
    // The folder must exist before the write and is made only when missing. The length comes from
    // strlen, so no terminating zero is written.
    if ((!IsDirectoryPath(folder.c_str()) && !CreateDirectoryAtPath(folder.c_str())) ||
        !WriteBytesToFile(kRideRulesText, std::strlen(kRideRulesText), path.c_str()))
    {
        ErrorString(FormatString("The raw file '%s' could not be written.", path.c_str()).c_str());
        return false;
    }
    return true;
}

bool AddRawFetch(SceneContent& scene)
{
    GameObject& fetch = scene.CreateGameObject("Raw Fetch", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), fetch, &BmxSamples::RawFetch::StaticClass()) == nullptr)
    {
        ErrorString("The raw fetch could not be added.");
        return false;
    }
    return scene.AddHierarchy(fetch);
}
