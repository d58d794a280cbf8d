#include "Runtime/Utilities/TempString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

StringWithLabel::StringWithLabel(const char* text, MemoryLabel label) : m_Label(label)
{
    m_Inline[0] = '\0';
    AssignText(text, text != nullptr ? std::strlen(text) : 0);
}

StringWithLabel::StringWithLabel(const char* text, size_t length, MemoryLabel label) : m_Label(label)
{
    m_Inline[0] = '\0';
    AssignText(text, length);
}

StringWithLabel::StringWithLabel(const StringWithLabel& other) : m_Label(other.m_Label)
{
    m_Inline[0] = '\0';
    AssignText(other.c_str(), other.m_Size);
}

StringWithLabel::StringWithLabel(StringWithLabel&& other) noexcept : m_Label(other.m_Label)
{
    m_Inline[0] = '\0';
    *this = static_cast<StringWithLabel&&>(other);
}

StringWithLabel& StringWithLabel::operator=(const StringWithLabel& other)
{
    if (this != &other)
        AssignText(other.c_str(), other.m_Size);
    return *this;
}

StringWithLabel& StringWithLabel::operator=(StringWithLabel&& other) noexcept
{
    if (this == &other)
        return *this;
    if (other.m_Heap != nullptr && other.m_Label == m_Label)
    {
        // Same label: the heap buffer can change hands.
        Destroy();
        m_Heap = other.m_Heap;
        m_Size = other.m_Size;
        m_Capacity = other.m_Capacity;
        other.m_Heap = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
        other.m_Inline[0] = '\0';
        return *this;
    }
    AssignText(other.c_str(), other.m_Size);
    other.Clear();
    return *this;
}

StringWithLabel& StringWithLabel::operator=(const char* text)
{
    AssignText(text, text != nullptr ? std::strlen(text) : 0);
    return *this;
}

void StringWithLabel::AssignText(const char* text, size_t length)
{
    Replace(0, m_Size, text, length);
}

void StringWithLabel::Reserve(size_t capacity)
{
    if (capacity <= this->capacity())
        return;
    char* buffer = static_cast<char*>(AllocateWithLabel(capacity + 1, m_Label, 16, __FILE__, __LINE__));
    std::memcpy(buffer, c_str(), m_Size + 1);
    if (m_Heap != nullptr)
        FreeWithLabel(m_Heap, m_Label);
    m_Heap = buffer;
    m_Capacity = capacity;
}

void StringWithLabel::Replace(size_t position, size_t length, const char* text, size_t textLength)
{
    if (position > m_Size)
        position = m_Size;
    if (length > m_Size - position)
        length = m_Size - position;
    const size_t newSize = m_Size - length + textLength;

    // The text may lie inside this string: keep the old buffer alive until it is copied.
    const char* oldData = c_str();
    const bool textInside = text >= oldData && text < oldData + m_Size;
    if (newSize > capacity() || textInside)
    {
        size_t wanted = capacity() * 2;
        if (wanted < newSize)
            wanted = newSize;
        char* buffer = newSize > kInlineCapacity || m_Heap != nullptr
            ? static_cast<char*>(AllocateWithLabel(wanted + 1, m_Label, 16, __FILE__, __LINE__))
            : nullptr;
        char scratch[kInlineCapacity + 1];
        char* target = buffer != nullptr ? buffer : scratch;
        std::memcpy(target, oldData, position);
        if (textLength != 0)
            std::memcpy(target + position, text, textLength);
        std::memcpy(target + position + textLength, oldData + position + length, m_Size - position - length);
        target[newSize] = '\0';
        if (m_Heap != nullptr)
            FreeWithLabel(m_Heap, m_Label);
        if (buffer != nullptr)
        {
            m_Heap = buffer;
            m_Capacity = wanted;
        }
        else
        {
            m_Heap = nullptr;
            m_Capacity = 0;
            std::memcpy(m_Inline, scratch, newSize + 1);
        }
        m_Size = newSize;
        return;
    }
    char* d = data();
    std::memmove(d + position + textLength, d + position + length, m_Size - position - length);
    if (textLength != 0)
        std::memcpy(d + position, text, textLength);
    d[newSize] = '\0';
    m_Size = newSize;
}

void StringWithLabel::Append(const char* text)
{
    if (text != nullptr)
        Append(text, std::strlen(text));
}

void StringWithLabel::ResizeUninitialized(size_t size)
{
    Reserve(size);
    m_Size = size;
    data()[size] = '\0';
}

void StringWithLabel::Clear()
{
    m_Size = 0;
    data()[0] = '\0';
}

void StringWithLabel::Destroy()
{
    if (m_Heap != nullptr)
        FreeWithLabel(m_Heap, m_Label);
    m_Heap = nullptr;
    m_Capacity = 0;
    m_Size = 0;
    m_Inline[0] = '\0';
}

bool operator==(const StringWithLabel& a, const char* b)
{
    return core::string_view(a) == core::string_view(b != nullptr ? b : "");
}

TempString FormatToString(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);

    TempString result;
    if (needed < 0)
    {
        va_end(again);
        return result;
    }
    if (static_cast<size_t>(needed) < sizeof(buffer))
        result.Append(buffer, static_cast<size_t>(needed));
    else
    {
        result.ResizeUninitialized(static_cast<size_t>(needed));
        std::vsnprintf(result.data(), static_cast<size_t>(needed) + 1, format, again);
    }
    va_end(again);
    return result;
}
