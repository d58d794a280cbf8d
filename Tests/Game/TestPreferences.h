// The preferences of one test case: the plain ones in memory, the cloud mirror in a file of a
// temporary folder of its own; both handed back and the folder removed when it closes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"

class TestPreferences
{
public:
    // The folder /tmp/<prefix>-XXXXXX with the mirror as its file mirrorName; false when no
    // temporary folder could be made (nothing is changed then).
    bool Open(const char* prefix, const char* mirrorName = "mirror")
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        m_Folder = pattern;
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/" + mirrorName);
        SetPlayerPreferenceStore(&m_Store);
        return true;
    }

    void Close()
    {
        SetPlayerPreferenceStore(nullptr);
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // The case's folder, for the other files it keeps there.
    const std::string& Folder() const { return m_Folder; }

private:
    InMemoryPlayerPreferenceStore m_Store;
    std::string m_Folder;
    std::string m_PreviousMirror;
};
