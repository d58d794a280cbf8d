/*
 * Starts a download through engine calls and turns its raw results into managed strings,
 * dictionaries and encodings. Construction flattens any headers into a name/value array and passes
 * it on with the URL and body; after that the engine holds the state and the accessors ask it
 * again on each call. Reading text runs a chain: the raw header text is parsed, the content type
 * looked up, its charset extracted and an encoding chosen for the bytes. Headers and text may be
 * read only once the download is done. The table at the end binds these methods to their managed
 * names.
 */
#include "ScriptingAPI/Networking/WWW.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemText.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Networking/WebForm.h"
#include "ScriptingAPI/Networking/WebRequestTexts.h"
#include "ScriptingAPI/Networking/WebTranscoder.h"

namespace VornaEngine
{
namespace
{
using namespace Networking::WebTexts;

// Just these six ASCII characters count; a non-breaking space, for one, is kept by Trim.
bool IsWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Strips one kind of character per call, either quotes or white space, so mixed layers take
// several calls. Quotes need not match or come in pairs.
std::u16string Trim(std::u16string text, bool quotes)
{
    auto strip = [&](char16_t c) { return quotes ? (c == u'\'' || c == u'"') : IsWhite(c); };
    size_t begin = 0;
    while (begin < text.size() && strip(text[begin]))
        ++begin;
    size_t end = text.size();
    // The bound at begin matters when every character was stripped: both indexes then equal the
    // size and the result is empty.
    while (end > begin && strip(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Only A to Z change, for example 'C' (67) to 'c' (99), so the result depends on no culture.
char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// The position of the word in the text, ignoring ASCII case; npos when absent.
size_t FindIgnoringCase(const std::u16string& text, const char16_t* word)
{
    // Only the text is lowered in the comparison, so the word must be passed in lower case or its
    // capitals will never match.
    const std::u16string needle(word);
    // Adding to i, instead of subtracting the sizes, keeps the unsigned arithmetic from wrapping
    // when the text is shorter than the word: 0 + 7 <= 3 fails at once.
    for (size_t i = 0; i + needle.size() <= text.size(); ++i)
    {
        size_t j = 0;
        while (j < needle.size() && LowerAscii(text[i + j]) == needle[j])
            ++j;
        if (j == needle.size())
            return i;
    }
    return std::u16string::npos;
}
}

void WWW::InitWWW(System::String* url, System::Array* body, System::Array* headerPairs)
{
    // The static is built on the first call and reused by later ones. Its text spells out the
    // managed parameter types, so it has to change together with the C++ signature.
    static Managed::InternalCall<void(WWW*, System::String*, System::Array*, System::Array*)> s_Call(
        "VornaEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])");
    s_Call(this, url, body, headerPairs);
}

// Dispose passes true to cancel, the finalizer false.
void WWW::DestroyWWW(bool cancel)
{
    static Managed::InternalCall<void(WWW*, bool)> s_Call("VornaEngine.WWW::DestroyWWW(System.Boolean)");
    s_Call(this, cancel);
}

void WWW::ConstructFromUrl(System::String* url)
{
    InitWWW(url, nullptr, nullptr);
}

void WWW::ConstructWithForm(System::String* url, WebForm* form)
{
    Managed::Ref<WebForm> checked(form);
    // The Ref keeps the flattened array referenced while GetData runs.
    Managed::Ref<System::Array> headers = FlattenHeaders(checked->GetHeaders().Get());
    InitWWW(url, checked->GetData().Get(), headers.Get());
}

void WWW::ConstructWithHeaders(System::String* url, System::Array* body, HeaderDictionary* headers)
{
    // Null headers are allowed, since FlattenHeaders returns null for them. The temporary Ref
    // lives until InitWWW returns.
    InitWWW(url, body, FlattenHeaders(headers).Get());
}

void WWW::Dispose()
{
    DestroyWWW(true);
}

void WWW::Finalize()
{
    Managed::FinalizeAfter(*this, [&] { DestroyWWW(false); });
}

Managed::Ref<System::String> WWW::EscapeUrl(System::String* text)
{
    return EscapeUrlWithEncoding(text, System::Text::Encoding::GetUTF8().Get());
}

Managed::Ref<System::String> WWW::EscapeUrlWithEncoding(System::String* text, System::Text::Encoding* encoding)
{
    // The order of the checks decides the result: null text gives null, empty text gives an empty
    // string even without an encoding, and only non-empty text with a null encoding gives null.
    if (text == nullptr)
        return nullptr;
    if (text->GetLength() == 0)
        return System::String::New("");
    if (encoding == nullptr)
        return nullptr;
    return WebTranscoder::UrlEncodeText(text, encoding);
}

bool WWW::GetIsDone()
{
    static Managed::InternalCall<bool(WWW*)> s_Call("VornaEngine.WWW::get_isDone()");
    return s_Call(this);
}

Managed::Ref<System::String> WWW::GetError()
{
    static Managed::InternalCall<System::String*(WWW*)> s_Call("VornaEngine.WWW::get_error()");
    return s_Call(this);
}

Managed::Ref<System::String> WWW::GetResponseHeadersString()
{
    static Managed::InternalCall<System::String*(WWW*)> s_Call("VornaEngine.WWW::get_responseHeadersString()");
    return s_Call(this);
}

Managed::Ref<System::Array> WWW::GetBytes()
{
    static Managed::InternalCall<System::Array*(WWW*)> s_Call("VornaEngine.WWW::get_bytes()");
    return s_Call(this);
}

Managed::Ref<Texture2D> WWW::GetTextureNonReadable(bool markNonReadable)
{
    static Managed::InternalCall<Texture2D*(WWW*, bool)> s_Call("VornaEngine.WWW::GetTexture(System.Boolean)");
    return s_Call(this, markNonReadable);
}

Managed::Ref<AssetBundle> WWW::GetAssetBundle()
{
    static Managed::InternalCall<AssetBundle*(WWW*)> s_Call("VornaEngine.WWW::get_assetBundle()");
    return s_Call(this);
}

Managed::Ref<WWW::HeaderDictionary> WWW::GetResponseHeaders()
{
    if (!GetIsDone())
        Managed::Raise<VornaException>(kHeadersNotFinished);
    return ParseHeaderText(GetResponseHeadersString().Get());
}

Managed::Ref<System::String> WWW::GetText()
{
    // Checked here although GetResponseHeaders checks too, so that an early caller gets the
    // message about text and GetBytes is not reached.
    if (!GetIsDone())
        Managed::Raise<VornaException>(kTextNotFinished);
    Managed::Ref<System::Array> bytes = GetBytes();
    return GetTextDecoder()->GetString(bytes.operator->());
}

// GetTextDecoder does not use this ASCII encoding; its own fallback is UTF-8.
Managed::Ref<System::Text::Encoding> WWW::GetDefaultEncoding()
{
    return System::Text::Encoding::GetASCII();
}

Managed::Ref<System::String> WWW::CharsetOfContentType(System::String* type)
{
    if (type == nullptr)
        return nullptr;
    const std::u16string value(type->GetChars(), size_t(type->GetLength()));
    const size_t charset = FindIgnoringCase(value, u"charset");
    // The search for '=' starts at the word, so in "multipart/mixed; boundary=x; charset=ascii"
    // the boundary's sign is passed over and the name becomes "ascii".
    const size_t equals = charset == std::u16string::npos ? charset : value.find(u'=', charset);
    if (equals == std::u16string::npos)
        return nullptr;
    // Cut at the parameter's end before trimming, so quotes around the name go with the spaces.
    std::u16string name = value.substr(equals + 1);
    const size_t semicolon = name.find(u';');
    if (semicolon != std::u16string::npos)
        name = name.substr(0, semicolon);
    // The passes remove outer spaces, then quotes, then spaces inside the quotes: ' " utf-8 " '
    // ends as 'utf-8'. Nothing after the '=' gives an empty string, not null.
    name = Trim(Trim(Trim(name, false), true), false);
    return System::String::New(name.data(), int32_t(name.size()));
}

Managed::Ref<System::Text::Encoding> WWW::GetTextDecoder()
{
    Managed::Ref<HeaderDictionary> headers = GetResponseHeaders();
    Managed::Ref<System::String> type;
    // ParseHeaderText stores names in upper case, so the key is written that way.
    if (headers->TryGetValue(System::String::New("CONTENT-TYPE"), type))
    {
        if (Managed::Ref<System::String> name = CharsetOfContentType(type.Get()))
        {
            // Only an ArgumentException from the lookup is absorbed; other exceptions reach the
            // caller.
            try
            {
                return System::Text::Encoding::GetEncoding(name.Get());
            }
            catch (const Managed::Thrown<System::ArgumentException>&)
            {
                const std::string message = std::string(kUnsupportedEncodingPrefix) + "'" + name->ToUTF8().c_str() + "'";
                Debug::LogMessage(System::String::New(message.c_str()).Get());
            }
        }
    }
    // Reached when there is no content type, when it names no charset, and after an unsupported
    // name was logged.
    return System::Text::Encoding::GetUTF8();
}

Managed::Ref<System::Array> WWW::FlattenHeaders(HeaderDictionary* headers)
{
    if (headers == nullptr)
        return nullptr;
    const int32_t count = headers->GetCount();
    // Each entry takes two slots, so 3 headers need 6 and entry 1 fills slots 2 and 3. The count
    // is widened before doubling so that the product cannot overflow 32 bits.
    Managed::Ref<System::Array> pairs = System::Array::NewOf<Managed::Ref<System::String>>(int64_t(count) * 2);
    for (int32_t i = 0; i < count; ++i)
    {
        // A null name or value raises NullReferenceException, so no half-filled array reaches the
        // engine.
        if (!headers->KeyAt(i) || !headers->ValueAt(i))
            Managed::ThrowNullReference();
        pairs->SetRef(2 * i, headers->KeyAt(i).Get());
        pairs->SetRef(2 * i + 1, headers->ValueAt(i).Get());
    }
    return pairs;
}

Managed::Ref<WWW::HeaderDictionary> WWW::ParseHeaderText(System::String* text)
{
    if (text == nullptr)
        Managed::Raise<System::ArgumentException>(kNullHeaderText);
    Managed::Ref<HeaderDictionary> headers = Managed::New<HeaderDictionary>();
    headers->ConstructWithCapacity(0, true);
    const std::u16string all(text->GetChars(), size_t(text->GetLength()));
    const std::u16string prefix(u"HTTP/");
    size_t position = 0;
    bool first = true;
    while (position < all.size())
    {
        // A line ends at CR, LF or CR LF. For "A\r\nB" end is 1 and position moves to 2, then 3; a
        // lone CR or LF moves it by one. Each round passes at least one character or reaches the
        // end, so the loop finishes.
        size_t end = all.find_first_of(u"\r\n", position);
        if (end == std::u16string::npos)
            end = all.size();
        const std::u16string line = all.substr(position, end - position);
        position = end;
        if (position < all.size() && all[position] == u'\r')
            ++position;
        if (end < all.size() && all[end] == u'\r' && position < all.size() && all[position] == u'\n')
            ++position;
        else if (end < all.size() && all[end] == u'\n')
            ++position;
        // Only the very first line can be the status line. A later "HTTP/1.1 200 OK" has no colon
        // and space and is skipped below, while a first line without the prefix is parsed as a
        // header.
        if (first)
        {
            first = false;
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                headers->SetItem(System::String::New(kStatusKey), System::String::New(line.data(), int32_t(line.size())));
                continue;
            }
        }
        // The first colon followed by a space splits the line, so "X: a: b" gives the value "a:
        // b". Lines without that pair, blank ones included, are dropped.
        const size_t separator = line.find(u": ");
        if (separator == std::u16string::npos)
            continue;
        Managed::Ref<System::String> name =
            Managed::ToUpperInvariant(System::String::New(line.data(), int32_t(separator)).Get());
        const std::u16string valueText = line.substr(separator + 2);
        Managed::Ref<System::String> value = System::String::New(valueText.data(), int32_t(valueText.size()));
        Managed::Ref<System::String> existing;
        // Names are compared after upper-casing, so "Accept: a" followed by "ACCEPT: b" is stored
        // as "a,b", in order of arrival.
        if (headers->TryGetValue(name, existing))
        {
            Managed::Ref<System::String> joined = System::String::Concat(existing.Get(), System::String::New(kHeaderListSeparator).Get());
            value = System::String::Concat(joined.Get(), value.Get());
        }
        headers->SetItem(name, value);
    }
    return headers;
}
}

using namespace Managed;

// Managed code finds the class through this table, so a renamed C++ method needs its entry updated
// while the managed name in quotes stays.
VORNA_CLASS_BEGIN(VornaEngine::WWW, "VornaEngine", "WWW", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    // The three constructors are told apart by their parameter lists.
    VORNA_CONSTRUCTOR(ConstructFromUrl);
    VORNA_CONSTRUCTOR(ConstructWithForm);
    VORNA_CONSTRUCTOR(ConstructWithHeaders);
    VORNA_IMPLEMENTS(System::IDisposable);
    VORNA_METHOD(Dispose);
    VORNA_FINALIZER();
    VORNA_METHOD(EscapeUrl);
    VORNA_METHOD(EscapeUrlWithEncoding);
    VORNA_NAMED_METHOD("get_isDone", GetIsDone);
    VORNA_NAMED_METHOD("get_error", GetError);
    VORNA_NAMED_METHOD("get_responseHeadersString", GetResponseHeadersString);
    VORNA_NAMED_METHOD("get_bytes", GetBytes);
    // The names cross here: managed GetTexture(bool) is GetTextureNonReadable, while the C++
    // GetTexture serves the texture property.
    VORNA_NAMED_METHOD("GetTexture", GetTextureNonReadable);
    VORNA_NAMED_METHOD("get_texture", GetTexture);
    VORNA_NAMED_METHOD("get_assetBundle", GetAssetBundle);
    VORNA_NAMED_METHOD("get_responseHeaders", GetResponseHeaders);
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_METHOD(GetDefaultEncoding);
    VORNA_METHOD(GetTextDecoder);
    VORNA_METHOD(CharsetOfContentType);
    VORNA_METHOD(FlattenHeaders);
    VORNA_METHOD(ParseHeaderText);
VORNA_CLASS_END
