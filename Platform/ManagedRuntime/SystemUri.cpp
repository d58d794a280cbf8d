/*
 * Builds URI objects from text, alone or against a base, and percent-encodes data strings. Each
 * constructor settles whether the URI is absolute and, if so, stores the text as libcurl
 * normalised it; the accessors only read that outcome. A scheme check runs before the parser when
 * no base is given, so that text without a scheme is taken as relative or refused. Text that fits
 * no permitted form raises an exception.
 */
#include "Platform/ManagedRuntime/SystemUri.h"

#include <cstring>

#include <curl/curl.h>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace
{
// The normalised text of an absolute URI, or false when the text is none.
bool ParseAbsolute(const core::string& text, core::string& absolute, const char* base = nullptr)
{
    CURLU* url = curl_url();
    bool parsed = true;
    if (base != nullptr)
        parsed = curl_url_set(url, CURLUPART_URL, base, CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    // Stays null when a step fails, and curl_free accepts null, so success and failure share the
    // cleanup below.
    char* result = nullptr;
    parsed = parsed && curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
             curl_url_get(url, CURLUPART_URL, &result, 0) == CURLUE_OK && result != nullptr;
    if (parsed)
        absolute = result;
    curl_free(result);
    curl_url_cleanup(url);
    return parsed;
}

// True when the text before the first colon has the form of a scheme: a letter, then letters,
// digits, "+", "-" or ".". "http:x" passes; "1a:x" fails on its first character and "a/b:c" on the
// slash.
bool HasScheme(const core::string& text)
{
    const size_t colon = text.find(':');
    if (colon == 0 || colon == core::string::npos)
        return false;
    for (size_t i = 0; i < colon; ++i)
    {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

// A relative reference may hold no space or control character.
bool IsRelativeReference(const core::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    return true;
}
}

namespace System
{
void Uri::ConstructWithKind(String* text, int32_t kind)
{
    if (text == nullptr)
        Managed::RaiseWithMessage(ArgumentNullException::StaticClass(), "Value cannot be null.\nParameter name: uriString");
    const core::string utf8 = text->ToUTF8();
    m_OriginalString = text;
    core::string absolute;
    // A text that looks absolute but does not parse falls through to the checks below, where the
    // kind decides whether it may still count as relative.
    if (kind != kUriKindRelative && HasScheme(utf8) && ParseAbsolute(utf8, absolute))
    {
        m_IsAbsolute = true;
        m_AbsoluteUri = String::New(absolute);
        return;
    }
    // Getting here means the text is not absolute, which rules out the absolute kind at once. The
    // relative kind also refuses a text with a scheme, while the open kind needs only a text
    // without spaces or control characters: "images/a.png" is accepted and "a b" raises.
    if (kind == kUriKindAbsolute || (kind == kUriKindRelative && HasScheme(utf8)) || !IsRelativeReference(utf8))
        Managed::RaiseWithMessage(UriFormatException::StaticClass(), kind == kUriKindAbsolute
                                                                          ? "Invalid URI: The format of the URI could not be determined."
                                                                          : "Invalid URI: The URI is not a relative reference.");
    // m_AbsoluteUri is not set on this path, so readers must look at this flag first, as
    // GetAbsoluteUri and ToString do.
    m_IsAbsolute = false;
}

void Uri::ConstructRelativeTo(Uri* baseUri, String* relative)
{
    if (baseUri == nullptr || relative == nullptr)
        Managed::RaiseWithMessage(ArgumentNullException::StaticClass(), "Value cannot be null.");
    if (!baseUri->m_IsAbsolute)
        Managed::RaiseWithMessage(InvalidOperationException::StaticClass(), "This operation is not supported for a relative URI.");
    const core::string base = String::ToUTF8(baseUri->m_AbsoluteUri.Get());
    core::string absolute;
    // The relative text may itself be a full URL, which then replaces the base.
    if (!ParseAbsolute(relative->ToUTF8(), absolute, base.c_str()))
        Managed::RaiseWithMessage(UriFormatException::StaticClass(), "Invalid URI: The format of the URI could not be determined.");
    // The original string of a resolved URI is the resolved text, not the reference that was
    // passed in.
    m_OriginalString = String::New(absolute);
    m_AbsoluteUri = m_OriginalString;
    m_IsAbsolute = true;
}

Managed::Ref<String> Uri::GetAbsoluteUri() const
{
    if (!m_IsAbsolute)
        Managed::RaiseWithMessage(InvalidOperationException::StaticClass(), "This operation is not supported for a relative URI.");
    return m_AbsoluteUri;
}

Managed::Ref<String> Uri::ToString() const
{
    return m_IsAbsolute ? m_AbsoluteUri : m_OriginalString;
}

Managed::Ref<String> Uri::EscapeDataString(String* text)
{
    if (text == nullptr)
        Managed::Raise<ArgumentNullException>();
    // The limit counts UTF-16 units, before the text grows through UTF-8 and escaping.
    if (text->GetLength() > 32766)
        Managed::Raise<UriFormatException>("Invalid URI: The Uri string is too long.");
    static const char kHex[] = "0123456789ABCDEF";
    const core::string utf8 = text->ToUTF8();
    core::string escaped;
    // The worst case is three characters for each byte, so the loop does not need to reallocate.
    escaped.reserve(utf8.size() * 3);
    for (const char c : utf8)
    {
        const unsigned char b = static_cast<unsigned char>(c);
        // strchr also finds the terminating zero of its list, so a zero byte would pass as
        // unreserved; the b != 0 test below sends it to the escaping as "%00".
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || std::strchr("-_.~!*'()", b) != nullptr;
        if (unreserved && b != 0)
        {
            escaped.push_back(c);
            continue;
        }
        // Each byte is escaped by itself, high half first: U+00E9 is C3 A9 in UTF-8 and becomes
        // "%C3%A9".
        escaped.push_back('%');
        escaped.push_back(kHex[b >> 4]);
        escaped.push_back(kHex[b & 15]);
    }
    return String::New(escaped);
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(System::UriFormatException, "System", "UriFormatException", Managed::CoreLibrary, kClassPublic | kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Uri, "System", "Uri", Managed::CoreLibrary, kClassPublic | kClassSerializable)
    VORNA_CONSTRUCTOR(ConstructAbsolute);
    VORNA_CONSTRUCTOR(ConstructWithKind);
    VORNA_CONSTRUCTOR(ConstructRelativeTo);
    VORNA_NAMED_METHOD("get_IsAbsoluteUri", GetIsAbsoluteUri);
    VORNA_NAMED_METHOD("get_AbsoluteUri", GetAbsoluteUri);
    VORNA_NAMED_METHOD("get_OriginalString", GetOriginalString);
    VORNA_METHOD(ToString);
    VORNA_METHOD(EscapeDataString);
VORNA_CLASS_END
