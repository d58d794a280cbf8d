// The engine object a procedural material names as its package: it holds one package's bytes in
// a SubstancePackageData that materials and their snapshots share. It has no stored form: it is
// made at run time from package bytes.
#pragma once

#include <cstddef>

#include "Runtime/Core/NamedObject.h"

class SubstancePackageData;

class SubstanceArchive : public NamedObject
{
    DECLARE_OBJECT_CLASS(SubstanceArchive, NamedObject, 184)
public:
    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    // A runtime archive over a copy of the bytes.
    static SubstanceArchive* Create(const void* bytes, size_t size, const char* name);

    // Replaces the package (a new record; materials keep the one they took).
    void SetPackageBytes(const void* bytes, size_t size);
    SubstancePackageData* GetPackageData() const { return m_Package; }

private:
    SubstancePackageData* m_Package = nullptr;
};
