// Rewrites references to the sources of a copied set into references to their copies.
#pragma once

#include <utility>

#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Utilities/dynamic_array.h"

// (source instance ID, copy instance ID), sorted by source.
using TempRemapTable = dynamic_array<std::pair<int32_t, int32_t>>;

class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(&table) {}

    int32_t Remap(int32_t instanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable* m_Table;
};

// The pair whose source is instanceID, or null.
const std::pair<int32_t, int32_t>* FindInTempRemapTable(const TempRemapTable& table, int32_t instanceID);
