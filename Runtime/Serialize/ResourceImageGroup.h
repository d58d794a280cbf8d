// Companion files of a serialized file held whole in memory; they travel with the reader so
// that the field code of the object being read can reach data kept outside the object.
#pragma once

#include <cstdint>

class ResourceFileImage
{
public:
    // Reads the whole file (label Resource); an unreadable file leaves the image empty.
    explicit ResourceFileImage(const char* path);
    ~ResourceFileImage();
    ResourceFileImage(const ResourceFileImage&) = delete;
    ResourceFileImage& operator=(const ResourceFileImage&) = delete;

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
};

struct ResourceImageGroup
{
    ResourceFileImage* images[3] = {nullptr, nullptr, nullptr};
};
