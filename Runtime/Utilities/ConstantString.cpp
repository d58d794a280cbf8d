/*
 * Implements a text held by one pointer, whose copies share storage through a reference count
 * placed just before the characters. Assign creates a heap text with one reference, copying adds
 * one, moving hands it over, and the last release frees the block. Texts in the common-string
 * block have no such header, so retaining and releasing test for them before touching a count.
 */
#include "Runtime/Utilities/ConstantString.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/CommonStringTable.h"

namespace
{
struct HeapTextHeader
{
    int32_t count;
    uint32_t label;
};
static_assert(sizeof(HeapTextHeader) == ConstantString::kHeaderSize, "heap text header is 8 bytes");

inline HeapTextHeader* HeaderOf(const char* text)
{
    return reinterpret_cast<HeapTextHeader*>(const_cast<char*>(text) - ConstantString::kHeaderSize);
}

inline const char* EmptyCommonText() { return GetCommonStringBlock() + kCommonStringEmptyOffset; }

// Drops one reference; the last one frees the block with the label stored in it.
void ReleaseText(const char* text)
{
    if (text == nullptr || IsCommonString(text))
        return;
    HeapTextHeader* header = HeaderOf(text);
    // The decrement that reaches zero must see what other threads did before dropping their
    // references, hence acquire-release order. The label comes from the header because the
    // releasing string does not know which one the text was allocated with.
    if (__atomic_sub_fetch(&header->count, 1, __ATOMIC_ACQ_REL) == 0)
        FreeWithLabel(header, static_cast<MemoryLabel>(header->label));
}

inline void Retain(const char* text)
{
    // Relaxed order is enough: the caller copies from a string that already holds a reference, so
    // the count cannot reach zero meanwhile.
    if (text != nullptr && !IsCommonString(text))
        __atomic_add_fetch(&HeaderOf(text)->count, 1, __ATOMIC_RELAXED);
}
}

ConstantString::ConstantString() : m_Buffer(EmptyCommonText()) {}

// The pointer starts as null because Assign releases whatever it finds there.
ConstantString::ConstantString(const char* text, MemoryLabel label) : m_Buffer(nullptr) { Assign(text, label); }

ConstantString::ConstantString(const ConstantString& other) : m_Buffer(other.m_Buffer) { Retain(m_Buffer); }

ConstantString::ConstantString(ConstantString&& other) noexcept : m_Buffer(other.m_Buffer)
{
    other.m_Buffer = EmptyCommonText();
}

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    AssignCopy(other);
    return *this;
}

ConstantString& ConstantString::operator=(ConstantString&& other) noexcept
{
    // On self-move, Release would drop the very text that is about to be taken over.
    if (this != &other)
    {
        Release();
        m_Buffer = other.m_Buffer;
        other.m_Buffer = EmptyCommonText();
    }
    return *this;
}

void ConstantString::Assign(const char* text, MemoryLabel label)
{
    // The old text is released last: the new one may be (a part of) it.
    const char* old = m_Buffer;
    m_Buffer = nullptr;
    if (text == nullptr)
        text = "";
    const CommonStringTable* table = GetCommonStringTable();
    if (const char* common = table != nullptr ? table->Lookup(text) : nullptr)
        m_Buffer = common;
    else
    {
        const size_t length = std::strlen(text);
        // Header, characters and zero byte: a text of 6 characters takes 8 + 6 + 1 = 15 bytes.
        // When the allocation fails, the string becomes the empty common text.
        char* block = static_cast<char*>(AllocateWithLabel(length + kHeaderSize + 1, label, 16, __FILE__, __LINE__));
        if (block != nullptr)
        {
            HeapTextHeader* header = reinterpret_cast<HeapTextHeader*>(block);
            header->count = 1;
            header->label = static_cast<uint32_t>(label);
            std::memcpy(block + kHeaderSize, text, length + 1);
            m_Buffer = block + kHeaderSize;
        }
        else
            m_Buffer = EmptyCommonText();
    }
    ReleaseText(old);
}

void ConstantString::AssignCopy(const ConstantString& other)
{
    // Covers self-assignment and strings that already share a text; the count stays as it is.
    if (m_Buffer == other.m_Buffer)
        return;
    const char* shared = other.m_Buffer;
    Retain(shared);
    Release();
    m_Buffer = shared;
}

void ConstantString::Release()
{
    const char* text = m_Buffer;
    m_Buffer = nullptr;
    ReleaseText(text);
}

// False after Release, although the string then reads as empty.
bool ConstantString::IsCommon() const { return m_Buffer != nullptr && IsCommonString(m_Buffer); }

bool ConstantString::operator==(const ConstantString& other) const
{
    // Equal pointers settle it quickly, but different ones prove nothing: two Assign calls with
    // the same uncommon text make two heap blocks.
    return m_Buffer == other.m_Buffer || std::strcmp(c_str(), other.c_str()) == 0;
}

bool ConstantString::operator==(const char* text) const { return std::strcmp(c_str(), text != nullptr ? text : "") == 0; }
