// An interned, shared text: one pointer. Common texts point into the common-string block
// (never counted or freed); others live in a heap block laid out as a 32-bit reference
// count, the 32-bit memory label, the characters and a zero byte. Copies share the text;
// the counts are atomic, so copies may be taken and released on several threads.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class ConstantString
{
public:
    // Bytes before the characters of a heap text.
    static constexpr uint32_t kHeaderSize = 8;

    ConstantString();
    ConstantString(const char* text, MemoryLabel label);
    ConstantString(const ConstantString& other);
    ConstantString(ConstantString&& other) noexcept;
    ~ConstantString() { Release(); }
    ConstantString& operator=(const ConstantString& other);
    ConstantString& operator=(ConstantString&& other) noexcept;

    // Points at the common copy when there is one; otherwise allocates length + 9 bytes
    // with the label. Needs the common-string table (after the init/clean-up pairs ran).
    void Assign(const char* text, MemoryLabel label);
    // Shares the other's text.
    void AssignCopy(const ConstantString& other);
    // Drops this reference (freeing the heap text with the last one); the pointer
    // becomes null, read as the empty text.
    void Release();

    const char* c_str() const { return m_Buffer != nullptr ? m_Buffer : ""; }
    bool empty() const { return m_Buffer == nullptr || m_Buffer[0] == '\0'; }
    // True when the text lies in the common-string block.
    bool IsCommon() const;

    bool operator==(const ConstantString& other) const;
    bool operator!=(const ConstantString& other) const { return !(*this == other); }
    bool operator==(const char* text) const;

private:
    const char* m_Buffer;
};
