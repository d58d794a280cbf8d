/*
 * Gives each distinct path, compared in ASCII lower case, an index, and adds a stream record with
 * it so that the base class's per-file arrays stay as long as the path list.
 */
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/Word.h"

int32_t PathNamePersistentManager::InsertPathNameCString(const char* path, bool create)
{
    return InsertPathName(core::string(path != nullptr ? path : ""), create);
}

int32_t PathNamePersistentManager::InsertPathName(const core::string& path, bool create)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    core::string key = ToLowerAscii(path);
    const auto found = m_LowerCaseToIndex.find(key);
    if (found != m_LowerCaseToIndex.end())
        return found->second;
    if (!create)
        return -1;
    const int32_t index = int32_t(m_PathNames.size());
    m_LowerCaseToIndex.emplace(std::move(key), index);
    m_PathNames.push_back(path);
    AddStreamRecord();
    return index;
}

core::string PathNamePersistentManager::PathIndexToPathName(int32_t fileIndex)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    // An index out of range, such as -1, gives an empty string, which LoadFileStream treats as no
    // file.
    return fileIndex >= 0 && size_t(fileIndex) < m_PathNames.size() ? m_PathNames[size_t(fileIndex)] : core::string();
}

core::string PathNamePersistentManager::PathIndexToPathNameEngineString(int32_t fileIndex)
{
    return PathIndexToPathName(fileIndex);
}
