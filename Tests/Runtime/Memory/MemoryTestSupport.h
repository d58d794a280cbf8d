// Helpers shared by the memory tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Memory/BaseAllocator.h"

// An allocator that never has memory, for the exhaustion paths.
class ExhaustedAllocator : public BaseAllocator
{
public:
    ExhaustedAllocator() : BaseAllocator("EXHAUSTED") {}
    void* Allocate(uint64_t, int32_t) override
    {
        ++m_Calls;
        return nullptr;
    }
    void* Reallocate(void*, uint64_t, int32_t) override
    {
        ++m_Calls;
        return nullptr;
    }
    void Deallocate(void*) override {}
    bool Contains(const void*) const override { return false; }
    uint64_t GetPtrSize(const void*) const override { return 0; }
    int m_Calls = 0;
};

// Runs the body and returns what it wrote to the console.
template<typename Body>
std::string CaptureConsole(Body body)
{
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

inline int CountOccurrences(const std::string& text, const std::string& pattern)
{
    int count = 0;
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1))
        ++count;
    return count;
}
