// Reference collection: a depth-first walk over the references flagged 0x40, entering each
// object once.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Files/GenerateIDFunctor.h"

class Object;

class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>& collected) : m_Collected(collected) {}
    int32_t Remap(int32_t instanceID, uint32_t metaFlags) override;

private:
    std::set<int32_t>& m_Collected;
};

// Adds the object and everything reachable from it through flagged references to the set.
void CollectReferencedObjects(Object& object, std::set<int32_t>& collected);
