// The engine's UTF-16 string: characters, a length and whether it owns them. Owned
// storage uses label UTF16String; a non-owning string points into a managed string's
// characters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

class UTF16String
{
public:
    UTF16String() = default;
    // Decodes UTF-8 leniently; an empty input gives null, 0, not owned. Input with an
    // illegal sequence gives the empty string.
    UTF16String(const char* utf8, size_t byteLength);
    explicit UTF16String(const char* utf8);
    UTF16String(const UTF16String& other) { AssignCopy(other); }
    UTF16String& operator=(const UTF16String& other)
    {
        if (this != &other)
            AssignCopy(other);
        return *this;
    }
    ~UTF16String() { FreeOwned(); }

    // Copies length units into owned storage (freeing owned storage first).
    void AssignCopy(const UTF16String& other);
    void AssignCopy(const uint16_t* characters, int32_t length);
    // Points at characters owned elsewhere (a managed string's) without copying; null or
    // a length of 0 gives null, 0.
    void AssignExternal(const uint16_t* characters, int32_t length);

    const uint16_t* GetText() const { return m_Text; }
    int32_t GetLength() const { return m_Length; }
    bool IsOwner() const { return m_Owns; }
    bool empty() const { return m_Length == 0; }
    core::string ToUTF8() const;

private:
    void FreeOwned();

    uint16_t* m_Text = nullptr;
    int32_t m_Length = 0;
    bool m_Owns = false;
};
