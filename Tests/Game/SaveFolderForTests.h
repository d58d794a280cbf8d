// A case's own save folder: a temporary folder that holds the cloud mirror, with the plain player
// preferences in memory. Close puts the mirror's path back, takes the store away and removes the
// folder with whatever the case left in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"

class SaveFolderForTests
{
public:
    // The folder /tmp/<prefix>-XXXXXX with the mirror as its file mirrorName; false when no
    // folder could be made.
    bool Open(const char* prefix, const char* mirrorName = "mirror")
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        m_Folder = pattern;
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/" + mirrorName);
        SetPlayerPreferenceStore(&m_Preferences);
        return true;
    }

    void Close()
    {
        SetPlayerPreferenceStore(nullptr);
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    const std::string& Folder() const { return m_Folder; }

private:
    std::string m_Folder;
    std::string m_PreviousMirror;
    InMemoryPlayerPreferenceStore m_Preferences;
};
