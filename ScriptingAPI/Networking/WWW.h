// VornaEngine.WWW: the scripts' older one-shot download. Constructing it starts a GET (no body or an
// empty one) or a POST to the URL with optional request headers; scripts poll isDone or yield it,
// then read the bytes, the text decoded by the response's charset, the parsed headers, the error
// or a texture. Its one field holds the engine download (zero once disposed).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericDictionary.h"

namespace System::Text
{
class Encoding;
}

namespace VornaEngine
{
class AssetBundle;
class Texture2D;
class WebForm;

class WWW : public System::Object
{
    VORNA_CLASS(WWW, System::Object)
public:
    using HeaderDictionary = System::Collections::Generic::Dictionary<Managed::Ref<System::String>, Managed::Ref<System::String>>;

    void ConstructFromUrl(System::String* url);
    // A null form raises NullReferenceException; its headers are taken before its body.
    void ConstructWithForm(System::String* url, WebForm* form);
    void ConstructWithHeaders(System::String* url, System::Array* body, HeaderDictionary* headers);
    void Dispose();
    void Finalize() override;

    static Managed::Ref<System::String> EscapeUrl(System::String* text);
    static Managed::Ref<System::String> EscapeUrlWithEncoding(System::String* text, System::Text::Encoding* encoding);

    bool GetIsDone();
    Managed::Ref<System::String> GetError();
    Managed::Ref<System::String> GetResponseHeadersString();
    Managed::Ref<System::Array> GetBytes();
    Managed::Ref<Texture2D> GetTextureNonReadable(bool markNonReadable);
    Managed::Ref<Texture2D> GetTexture() { return GetTextureNonReadable(false); }
    // Waits for the download and the bundle streamed out of it; null when the bytes are no bundle
    // or it failed to load.
    Managed::Ref<AssetBundle> GetAssetBundle();
    // Before the download is done, VornaException.
    Managed::Ref<HeaderDictionary> GetResponseHeaders();
    Managed::Ref<System::String> GetText();
    static Managed::Ref<System::Text::Encoding> GetDefaultEncoding();
    // The charset of the response's content type, else UTF-8 (an unsupported name is logged).
    Managed::Ref<System::Text::Encoding> GetTextDecoder();
    // The charset parameter's name in a content type (quotes and spaces trimmed), null when it has none.
    static Managed::Ref<System::String> CharsetOfContentType(System::String* type);

    // name, value, name, value … in dictionary order; null for null.
    static Managed::Ref<System::Array> FlattenHeaders(HeaderDictionary* headers);
    // A status line first is kept under "STATUS"; other lines "Name: value" under the upper-cased
    // name, repeated names joined with ","; a null text raises ArgumentException.
    static Managed::Ref<HeaderDictionary> ParseHeaderText(System::String* text);

    void* m_Ptr;

private:
    void InitWWW(System::String* url, System::Array* body, System::Array* headerPairs);
    void DestroyWWW(bool cancel);
};
}
