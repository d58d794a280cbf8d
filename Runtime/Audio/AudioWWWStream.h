// A download as an audio clip reads it: the legacy web download adapter implements this, and the
// sound layer reads the bytes that have arrived through the four file callbacks below, on its own
// threads, each access between the download's lock and unlock of its partial data.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODCommon.h"

class IWWWStream
{
public:
    virtual ~IWWWStream() = default;
    virtual bool IsDone() const = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual uint32_t GetEstimatedSize() const = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual uint32_t GetSize() const = 0;
};

// The `name` the layer passes to open is the IWWWStream itself.
FMOD::Result AudioWWWFileOpen(const char* name, int unicode, uint32_t* fileSize, void** handle, void** userData);
FMOD::Result AudioWWWFileClose(void* handle, void* userData);
FMOD::Result AudioWWWFileRead(void* handle, void* buffer, uint32_t sizeBytes, uint32_t* bytesRead, void* userData);
FMOD::Result AudioWWWFileSeek(void* handle, uint32_t position, void* userData);
