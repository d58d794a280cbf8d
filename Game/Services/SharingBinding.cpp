/*
 * Turns a managed list of texts into one JSON string and hands it to the share plug-in, since the
 * native call takes strings and not arrays.
 */
#include "Game/Services/SharingBinding.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"

int32_t SharingBinding::s_PlatformForTests = -1;

void SharingBinding::ShareItems(System::Array* items)
{
    static Managed::InternalCall<void(System::String*, System::String*)> s_Call("SharingBinding::shareItems(System.String,System.String)");
    const int32_t platform = s_PlatformForTests >= 0 ? s_PlatformForTests : VornaEngine::Application::GetPlatform();
    if (platform != kPhonePlatform)
        return;
    // Required only after the platform test, so elsewhere the list is not looked at.
    System::Array& list = gamerequire::Require(items);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (int32_t i = 0; i < list.GetLength(); ++i)
    {
        // A null entry keeps its place: the items "a", null become ["a",null].
        if (const System::String* item = static_cast<const System::String*>(list.GetRef(i)))
        {
            const core::string text = item->ToUTF8();
            // The length is passed along, so the text need not end at a zero byte. The writer
            // escapes quotes and control characters, which keeps the buffer one valid JSON text.
            writer.String(text.data(), rapidjson::SizeType(text.size()));
        }
        else
            writer.Null();
    }
    writer.EndArray();
    s_Call(System::String::New(buffer.GetString()).Get(), System::String::New("").Get());
}

VORNA_CLASS_BEGIN(SharingBinding, "", "SharingBinding", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(ShareItems);
VORNA_CLASS_END
