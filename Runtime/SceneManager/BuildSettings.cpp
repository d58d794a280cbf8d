/*
 * Answers questions about the built player from data loaded into the BuildSettings manager.
 * AwakeFromLoad derives the level file names from the scene list, and the lookups then work on
 * both by build index. Lookups that find nothing return an empty string, -1 or a
 * default-constructed hash instead of raising an error. The two accessors at the end fetch the
 * manager from its context slot.
 */
#include "Runtime/SceneManager/BuildSettings.h"

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(BuildSettings, s_BuildSettingsTransfer);

void InitializeBuildSettingsClass()
{
    RegisterObjectTransferFunctions(BuildSettings::kClassID, &s_BuildSettingsTransfer);
}

void CleanupBuildSettingsClass()
{
    RegisterObjectTransferFunctions(BuildSettings::kClassID, nullptr);
}

// Takes a length because b points into the middle of a scene path and does not end where the
// compared part ends.
bool EqualsFoldingAscii(const core::string& a, const char* b, size_t bLength)
{
    if (a.size() != bLength)
        return false;
    for (size_t i = 0; i < bLength; ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
}

IMPLEMENT_OBJECT_CLASS(BuildSettings, &InitializeBuildSettingsClass, nullptr, &CleanupBuildSettingsClass)

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_UnnamedSwitches(), m_HasShadows(true), m_HasSoftShadows(true), m_HasLocalLightShadows(true),
      m_EnableDynamicBatching(true), m_IsDebugBuild(true), m_UsesOnMouseEvents(true), m_HasClusterRendering(false),
      m_Version("1.6.0"), m_GraphicsAPIs(kMemDynamicArray)
{
}

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Names follow the scene count alone, so three scenes give level0, level1 and level2. Scenes
    // changed in code afterwards are not reflected until this runs again.
    m_LevelFileNames.clear();
    m_LevelFileNames.reserve(m_Scenes.size());
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        m_LevelFileNames.push_back(FormatString("level%d", static_cast<int32_t>(i)));
}

core::string BuildSettings::GetLevelFileName(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_LevelFileNames.size())
        return core::string();
    return m_LevelFileNames[index];
}

core::string BuildSettings::GetScenePath(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Scenes.size())
        return core::string();
    return m_Scenes[index];
}

int32_t BuildSettings::GetLevelIndexByName(const core::string& name) const
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        const core::string& path = m_Scenes[i];
        size_t lastSlash = path.rfind('/');
        size_t fileStart = lastSlash == core::string::npos ? 0 : lastSlash + 1;
        size_t dot = path.rfind('.');
        // A dot before the file name belongs to a directory and is no extension:
        // "Assets/v1.2/Intro" keeps its whole length as the stem.
        size_t stem = dot == core::string::npos || dot < fileStart ? path.size() : dot;
        // (b) the file name without extension.
        if (EqualsFoldingAscii(name, path.c_str() + fileStart, stem - fileStart))
            return static_cast<int32_t>(i);
        // (a) the path without extension and without its first directory.
        size_t firstSlash = path.find('/');
        // For "Assets/Levels/Intro.scene" the first slash is at 6 and the stem ends at 19, so 12
        // characters, "Levels/Intro", are compared; the test above compared "Intro". The
        // subtraction cannot wrap, because the first slash lies before fileStart and the stem
        // never ends before fileStart.
        if (firstSlash != core::string::npos && EqualsFoldingAscii(name, path.c_str() + firstSlash + 1, stem - firstSlash - 1))
            return static_cast<int32_t>(i);
    }
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(int32_t classID) const
{
    auto found = m_RuntimeClassHashes.find(classID);
    // A missing class gives the default hash, which a caller cannot tell from a stored hash of the
    // same value.
    return found != m_RuntimeClassHashes.end() ? found->second.hash : Hash128();
}

Hash128 BuildSettings::GetScriptHash(const Hash128& scriptIdentity) const
{
    auto found = m_ScriptHashes.find(SerializedHash128 { scriptIdentity });
    return found != m_ScriptHashes.end() ? found->second.hash : Hash128();
}

// Dereferences the slot unchecked, so call it only once the global managers are loaded;
// TryGetBuildSettings serves earlier callers.
BuildSettings& GetBuildSettings()
{
    return *static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettingsSlot));
}

BuildSettings* TryGetBuildSettings()
{
    return static_cast<BuildSettings*>(GetManagerFromContext(kBuildSettingsSlot));
}
