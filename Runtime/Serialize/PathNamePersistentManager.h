// The persistent manager that names files by their path: a path compares without regard to
// ASCII letter case and keeps the spelling it was first given.
#pragma once

#include <map>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"

class PathNamePersistentManager : public PersistentManager
{
public:
    int32_t InsertPathNameCString(const char* path, bool create) override;
    int32_t InsertPathName(const core::string& path, bool create) override;
    core::string PathIndexToPathName(int32_t fileIndex) override;
    core::string PathIndexToPathNameEngineString(int32_t fileIndex) override;

private:
    std::map<core::string, int32_t> m_LowerCaseToIndex;
    std::vector<core::string> m_PathNames;
};
