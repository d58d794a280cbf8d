/*
 * Makes archives at run time and manages their hold on a shared, reference-counted package record.
 */
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"

#include "Runtime/Graphics/Procedural/SubstancePackageData.h"

IMPLEMENT_OBJECT_CLASS(SubstanceArchive, nullptr, nullptr, nullptr)

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// Assigning null gives up the archive's reference; the record lives on while others hold one.
SubstanceArchive::~SubstanceArchive()
{
    AssignSubstancePackageData(m_Package, nullptr);
}

SubstanceArchive* SubstanceArchive::Create(const void* bytes, size_t size, const char* name)
{
    auto* archive = static_cast<SubstanceArchive*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (archive == nullptr)
        return nullptr;
    archive->Reset();
    archive->SetName(name);
    archive->SetPackageBytes(bytes, size);
    archive->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return archive;
}

void SubstanceArchive::SetPackageBytes(const void* bytes, size_t size)
{
    SubstancePackageData* data = VORNA_NEW(SubstancePackageData, kMemSubstance)(bytes, size);
    AssignSubstancePackageData(m_Package, data);
    // Drops the creation reference. This has to follow the assignment, which gives m_Package its
    // own.
    data->Release(kMemSubstance);
}
