// Reference-counted contents of a memory file. Every kind locks itself for each
// operation and allocates under its own memory label.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class MemoryFileData : public ThreadSharedObject
{
public:
    explicit MemoryFileData(MemoryLabel label) : m_Label(label) {}

    // One contiguous pointer to the whole contents, held until Unlock.
    virtual bool Lock(void** pointer) = 0;
    virtual void Unlock(void* pointer) = 0;
    virtual uint64_t Read(uint64_t position, uint64_t length, void* destination) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t length, const void* source) = 0;
    virtual void SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;

    MemoryLabel GetLabel() const { return m_Label; }

protected:
    MemoryLabel m_Label;
};
