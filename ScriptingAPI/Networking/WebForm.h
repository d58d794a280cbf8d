// VornaEngine.WebForm: form fields and files a WWW or a web request posts, encoded as a URL-encoded
// body, or as multipart/form-data once a binary entry is added. get_data and get_headers compute
// fresh results each time and never change the form.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericDictionary.h"
#include "Platform/ManagedRuntime/GenericList.h"

namespace System::Text
{
class Encoding;
}

namespace VornaEngine
{
class WebForm : public System::Object
{
    VORNA_CLASS(WebForm, System::Object)
public:
    using HeaderDictionary = System::Collections::Generic::Dictionary<Managed::Ref<System::String>, Managed::Ref<System::String>>;

    // The four empty lists and the boundary: 40 ASCII digits and letters.
    void Construct();
    void AddField(System::String* name, System::String* value);
    void AddFieldWithEncoding(System::String* name, System::String* value, System::Text::Encoding* encoding);
    void AddBinaryData(System::String* name, System::Array* bytes);
    // Sets containsFiles first; a null file name or type is chosen by whether the bytes are PNG.
    void AddBinaryDataWithFile(System::String* name, System::Array* bytes, System::String* fileName, System::String* contentType);
    Managed::Ref<HeaderDictionary> GetHeaders();
    Managed::Ref<System::Array> GetData();

    // 40 bytes drawn from VornaEngine.Random, each an ASCII digit or letter (the same rule as the
    // request builders' boundaries).
    static Managed::Ref<System::Array> DrawBoundary();
    // A name written in a multipart header: an RFC 2047 encoded word when it is not 7-bit clean or
    // already holds "=?"; quotes, CR and LF escaped so it stays inside its quotes.
    static Managed::Ref<System::String> MultipartName(System::String* name);

private:
    Managed::Ref<System::Array> MultipartBody(int32_t count);

    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::Array>>> m_FormData;
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::String>>> m_FieldNames;
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::String>>> m_FileNames;
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::String>>> m_Types;
    Managed::Ref<System::Array> m_Boundary;
    bool m_ContainsFiles;
};

// "\"", CR and LF as "%22", "%0D" and "%0A" (RFC 7578), for a name written inside double quotes.
Managed::Ref<System::String> QuoteSafeFormName(System::String* name);
}
