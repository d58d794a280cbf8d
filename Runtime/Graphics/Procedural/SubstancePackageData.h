// One procedural package shared by reference count between its archive, the materials that
// instantiate its graphs and their snapshots on the substance thread: the package bytes, the
// state of the link in progress, and the linked assemblies kept per prototype name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/EngineString.h"

class SubstancePackageData : public ThreadSharedObject
{
public:
    // Copies the package bytes (substance label).
    SubstancePackageData(const void* bytes, size_t size);
    ~SubstancePackageData() override;

    const uint8_t* GetBytes() const { return m_Bytes; }
    size_t GetSize() const { return m_Size; }

    // Linked assemblies by prototype key, owned by the package. Saving a key twice warns and
    // answers false; so does a failed allocation.
    bool SaveLinkedData(const core::string& key, const void* bytes, size_t size);
    bool HasLinkedData(const core::string& key) const;
    // Null when the key has none.
    const uint8_t* GetLinkedData(const core::string& key, size_t* size) const;

    // Link state, used only by the substance thread while it links.
    bool pushedInThisLink = false;
    std::set<core::string> pushedPrototypes;

private:
    struct LinkedBlock
    {
        uint8_t* bytes;
        size_t size;
    };

    uint8_t* m_Bytes = nullptr;
    size_t m_Size = 0;
    std::map<core::string, LinkedBlock> m_Linked;
};

// Retains the new record and releases the old one (either may be null).
void AssignSubstancePackageData(SubstancePackageData*& slot, SubstancePackageData* data);
