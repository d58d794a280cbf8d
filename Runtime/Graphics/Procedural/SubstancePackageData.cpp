/*
 * Keeps a private copy of a package's bytes and a map of linked assemblies, each an owned block
 * freed with the package. PackSubstances pushes the bytes, saves a link under a prototype name and
 * reads it back on later packs.
 */
#include "Runtime/Graphics/Procedural/SubstancePackageData.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

SubstancePackageData::SubstancePackageData(const void* bytes, size_t size)
{
    // With no bytes or a failed allocation the pointer stays null and the size 0, so the two
    // agree.
    if (size == 0)
        return;
    m_Bytes = static_cast<uint8_t*>(AllocateWithLabelEx(size, 16, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_Bytes == nullptr)
        return;
    std::memcpy(m_Bytes, bytes, size);
    m_Size = size;
}

SubstancePackageData::~SubstancePackageData()
{
    for (auto& entry : m_Linked)
        VORNA_FREE(kMemSubstance, entry.second.bytes);
    if (m_Bytes != nullptr)
        VORNA_FREE(kMemSubstance, m_Bytes);
}

bool SubstancePackageData::SaveLinkedData(const core::string& key, const void* bytes, size_t size)
{
    if (m_Linked.count(key) != 0)
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // An empty block still takes one byte, so its pointer differs from the null that GetLinkedData
    // gives for an unknown key.
    auto* copy = static_cast<uint8_t*>(
        AllocateWithLabelEx(size != 0 ? size : 1, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    if (size != 0)
        std::memcpy(copy, bytes, size);
    m_Linked.emplace(key, LinkedBlock{copy, size});
    return true;
}

bool SubstancePackageData::HasLinkedData(const core::string& key) const
{
    return m_Linked.count(key) != 0;
}

const uint8_t* SubstancePackageData::GetLinkedData(const core::string& key, size_t* size) const
{
    const auto found = m_Linked.find(key);
    if (found == m_Linked.end())
        return nullptr;
    // For an unknown key the caller's size is left untouched.
    if (size != nullptr)
        *size = found->second.size;
    // Entries are never replaced or removed, so the pointer holds until the package is destroyed.
    return found->second.bytes;
}

void AssignSubstancePackageData(SubstancePackageData*& slot, SubstancePackageData* data)
{
    // Retain before release, in case both are the same object.
    if (data != nullptr)
        data->AddRef();
    if (slot != nullptr)
        slot->Release(kMemSubstance);
    slot = data;
}
