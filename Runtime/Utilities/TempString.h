// A string with inline storage for short texts and a memory label for its heap buffer.
// TempString, the common case, keeps its heap buffer under the temporary label; it is
// meant for texts assembled and used within one scope (reports, formatted lines).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Utilities/EngineString.h"

class StringWithLabel
{
public:
    static constexpr size_t kInlineCapacity = 22;

    explicit StringWithLabel(MemoryLabel label = kMemTempAlloc) : m_Label(label) { m_Inline[0] = '\0'; }
    StringWithLabel(const char* text, MemoryLabel label = kMemTempAlloc);
    StringWithLabel(const char* text, size_t length, MemoryLabel label = kMemTempAlloc);
    StringWithLabel(const StringWithLabel& other);
    StringWithLabel(StringWithLabel&& other) noexcept;
    ~StringWithLabel() { Destroy(); }
    StringWithLabel& operator=(const StringWithLabel& other);
    StringWithLabel& operator=(StringWithLabel&& other) noexcept;
    StringWithLabel& operator=(const char* text);

    const char* c_str() const { return m_Heap != nullptr ? m_Heap : m_Inline; }
    const char* data() const { return c_str(); }
    char* data() { return m_Heap != nullptr ? m_Heap : m_Inline; }
    size_t size() const { return m_Size; }
    size_t length() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Heap != nullptr ? m_Capacity : kInlineCapacity; }
    MemoryLabel GetLabel() const { return m_Label; }
    char operator[](size_t i) const { return c_str()[i]; }
    operator core::string_view() const { return core::string_view(c_str(), m_Size); }
    core::string ToEngineString() const { return core::string(c_str(), m_Size); }

    // Grows the heap buffer to hold capacity characters; no change when it already does.
    void Reserve(size_t capacity);
    // Replaces length characters at position with text (position = size, length 0 appends).
    void Replace(size_t position, size_t length, const char* text, size_t textLength);
    void Append(const char* text, size_t textLength) { Replace(m_Size, 0, text, textLength); }
    void Append(const char* text);
    StringWithLabel& operator+=(const char* text)
    {
        Append(text);
        return *this;
    }
    // Sets the size; characters beyond the old size are left as they are.
    void ResizeUninitialized(size_t size);
    void Clear();
    // Frees the heap buffer with the string's label; the string becomes empty.
    void Destroy();

private:
    void AssignText(const char* text, size_t length);

    char* m_Heap = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    MemoryLabel m_Label;
    char m_Inline[kInlineCapacity + 1];
};

bool operator==(const StringWithLabel& a, const char* b);
inline bool operator==(const StringWithLabel& a, const StringWithLabel& b) { return core::string_view(a) == core::string_view(b); }
inline bool operator==(const StringWithLabel& a, const core::string& b) { return core::string_view(a) == core::string_view(b); }

class TempString : public StringWithLabel
{
public:
    using StringWithLabel::StringWithLabel;
    using StringWithLabel::operator=;
};

// printf-style formatting into a new TempString (the whole text, never cut).
TempString FormatToString(const char* format, ...) __attribute__((format(printf, 1, 2)));
