// Companion files of a serialized file held whole in memory; they travel with the reader so
// that the field code of the object being read can reach data kept outside the object.
#pragma once

#include <cstdint>

struct ResourceFileImage
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
};

struct ResourceImageGroup
{
    ResourceFileImage* images[3] = {nullptr, nullptr, nullptr};
};
