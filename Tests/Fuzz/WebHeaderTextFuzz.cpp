// A response's header text as the scripts' WWW reads it (the server's bytes, as UTF-8): the
// status line and "Name: value" lines parsed into the upper-cased dictionary
// (WWW::ParseHeaderText), then the charset of its content type as the text decoder picks it
// (WWW::CharsetOfContentType). Any text parses: every input reads, and the digest holds the
// pairs in their order and the charset's name.
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Networking/WWW.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
void AppendText(std::string& digest, System::String* text)
{
    const core::string utf8 = System::String::ToUTF8(text);
    AppendToDigest(digest, utf8.size());
    digest += utf8;
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    Managed::Ref<System::String> text = System::String::New(reinterpret_cast<const char*>(data), size);
    Managed::Ref<VornaEngine::WWW::HeaderDictionary> headers = VornaEngine::WWW::ParseHeaderText(text.Get());
    AppendToDigest(digest, headers->GetCount());
    for (int32_t i = 0; i < headers->GetCount(); ++i)
    {
        AppendText(digest, headers->KeyAt(i).Get());
        AppendText(digest, headers->ValueAt(i).Get());
    }
    Managed::Ref<System::String> type;
    if (headers->TryGetValue(System::String::New("CONTENT-TYPE"), type))
        if (Managed::Ref<System::String> charset = VornaEngine::WWW::CharsetOfContentType(type.Get()))
            AppendText(digest, charset.Get());
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
