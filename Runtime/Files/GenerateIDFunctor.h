// What a reference visitor calls for every object reference: the instance ID to store.
#pragma once

#include <cstdint>

class GenerateIDFunctor
{
public:
    virtual int32_t Remap(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
