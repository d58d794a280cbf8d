// System.Uri, the least the engine's managed code needs: an absolute or relative URI parsed from its
// text, a relative one resolved against an absolute base, and their text forms. Parsing and resolution
// follow the generic URI syntax through libcurl's URL parser; a text that is no URI of the asked kind
// raises UriFormatException.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace System
{
class String;

enum UriKind : int32_t
{
    kUriKindRelativeOrAbsolute = 0,
    kUriKindAbsolute = 1,
    kUriKindRelative = 2,
};

class UriFormatException : public FormatException
{
    VORNA_CLASS(UriFormatException, FormatException)
public:
    const char* GetDefaultMessage() const override { return "Invalid URI: The format of the URI could not be determined."; }
};

class Uri : public Object
{
    VORNA_CLASS(Uri, Object)
public:
    // new Uri(text): an absolute URI.
    void ConstructAbsolute(String* text) { ConstructWithKind(text, kUriKindAbsolute); }
    void ConstructWithKind(String* text, int32_t kind);
    // new Uri(baseUri, relative): the reference resolved against an absolute base.
    void ConstructRelativeTo(Uri* baseUri, String* relative);

    bool GetIsAbsoluteUri() const { return m_IsAbsolute; }
    // The normalised absolute text; a relative URI raises InvalidOperationException.
    Managed::Ref<String> GetAbsoluteUri() const;
    Managed::Ref<String> GetOriginalString() const { return m_OriginalString; }
    // The absolute text, or the original one of a relative URI.
    Managed::Ref<String> ToString() const;

    // Percent-encoding of the text's UTF-8 bytes; ASCII letters, digits and - _ . ~ ! * ' ( ) stay.
    // A null text raises ArgumentNullException, one longer than 32766 characters UriFormatException.
    static Managed::Ref<String> EscapeDataString(String* text);

private:
    Managed::Ref<String> m_OriginalString;
    Managed::Ref<String> m_AbsoluteUri;
    bool m_IsAbsolute;
};
}
