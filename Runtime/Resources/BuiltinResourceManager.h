// The fixed table of assets the engine ships in its built-in resources file, found by
// (name, ClassID): names are case-sensitive and one name may serve several classes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

class Object;

struct BuiltinResourceEntry
{
    const char* name;
    int32_t classID;
    int64_t localIdentifier;
    int32_t instanceID;
    bool visible;
};

class BuiltinResourceManager
{
public:
    // Fills and sorts the table; instance IDs come from the persistent manager.
    void Initialize();
    // Deletes every loaded built-in object and empties the table; the ready flag stays set.
    void Destroy();
    // Instance ID of the (name, ClassID) entry, or 0.
    int32_t FindBuiltinIndex(int32_t classID, const char* name) const;
    // The object, loaded from the file when needed; null (logged) for an unknown pair or an
    // object of another class, null (silent) before the table is filled.
    Object* GetResource(int32_t classID, const char* name) const;

    const std::vector<BuiltinResourceEntry>& GetEntries() const { return m_Entries; }
    const core::string& GetFilePath() const { return m_FilePath; }
    bool IsReady() const { return m_Ready; }

private:
    std::vector<BuiltinResourceEntry> m_Entries;
    core::string m_FilePath;
    bool m_Ready = false;
};

// Created and freed by the module's init/clean-up pair.
BuiltinResourceManager& GetBuiltinResourceManager();
void InitializeBuiltinResources();
void DestroyBuiltinResources();
