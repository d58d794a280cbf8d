// What a reference visitor calls for every object reference: the instance ID to store.
#pragma once

#include <cstdint>

class GenerateIDFunctor
{
public:
    // The instance ID to store (used only in write-back mode).
    virtual int32_t Remap(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
