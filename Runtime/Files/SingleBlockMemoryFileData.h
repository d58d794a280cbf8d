// Memory-file contents in one contiguous buffer, owned or borrowed from the caller.
#pragma once

#include "Runtime/Files/MemoryFileData.h"
#include "Runtime/Threads/Mutex.h"

class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With memory and a non-zero length the buffer borrows that memory (size = capacity =
    // length) unless takeOwnership; without memory the length only reserves capacity.
    SingleBlockMemoryFileData(MemoryLabel label, void* memory, uint64_t length, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

    bool Lock(void** pointer) override;
    void Unlock(void* pointer) override;
    uint64_t Read(uint64_t position, uint64_t length, void* destination) override;
    // A borrowed buffer never grows: writes stop at its capacity.
    uint64_t Write(uint64_t position, uint64_t length, const void* source) override;
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

private:
    bool Reserve(uint64_t capacity);

    uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
    bool m_Owned = true;
    Mutex m_Mutex;
};
