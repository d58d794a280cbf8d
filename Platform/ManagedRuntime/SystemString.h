// Managed strings: immutable UTF-16 text with a 32-bit length at byte 16 and the code
// units from byte 20 (zero-terminated). Texts cross to the engine as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Runtime/Utilities/EngineString.h"

namespace System
{
class Array;

class String : public Object
{
    VORNA_CLASS(String, Object)
public:
    // Floating until referenced. UTF-8 is decoded leniently; input with an illegal
    // sequence gives the empty string. Null text gives the empty string.
    static String* NewRaw(const char16_t* units, int32_t length);
    static String* NewRawFromUTF8(const char* utf8, size_t byteCount);
    static Managed::Ref<String> New(const char* utf8);
    static Managed::Ref<String> New(const char* utf8, size_t byteCount) { return NewRawFromUTF8(utf8, byteCount); }
    static Managed::Ref<String> New(const core::string& utf8) { return NewRawFromUTF8(utf8.data(), utf8.size()); }
    static Managed::Ref<String> New(const char16_t* units, int32_t length) { return NewRaw(units, length); }
    static Managed::Ref<String> Concat(const String* a, const String* b);
    // Composite formatting: "{index[,alignment][:format]}" items replaced by the text of the
    // argument at index ("{{" and "}}" stand for braces). Floats and integers take the formats
    // G (the default), F<n> and D<n> (integers only); strings are themselves, null is empty,
    // other objects and boxed values give their ToString method (else their class's full
    // name). A null format or argument array raises ArgumentNullException, a malformed item,
    // an index outside the arguments or an unknown format raises FormatException.
    static Managed::Ref<String> Format(const String* format, Array* arguments);

    int32_t GetLength() const noexcept { return m_Length; }
    const char16_t* GetChars() const noexcept { return &m_FirstUnit; }
    core::string ToUTF8() const;
    // Null gives the empty string.
    static core::string ToUTF8(const String* text) { return text == nullptr ? core::string() : text->ToUTF8(); }
    // The same text appended to utf8, without a string of its own (null appends nothing).
    static void AppendUTF8(const String* text, core::string& utf8);

    int32_t GetHashCode() const override;
    bool Equals(const Object* other) const override;
    bool Equals(const char* utf8) const;

private:
    static String* Allocate(int32_t capacity);

    int32_t m_Length;
    char16_t m_FirstUnit;
};
}
