/*
 * Reads a text asset's contents through two engine internal calls, each passing the asset itself,
 * and publishes them to managed code.
 */
#include "ScriptingAPI/Core/TextAsset.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
Managed::Ref<System::String> TextAsset::GetText()
{
    // The object is the call's first C++ argument, yet the signature's parentheses stay empty
    // because an instance is not listed there.
    static Managed::InternalCall<System::String*(TextAsset*)> s_Call("VornaEngine.TextAsset::get_text()");
    return s_Call(this);
}

Managed::Ref<System::Array> TextAsset::GetBytes()
{
    static Managed::InternalCall<System::Array*(TextAsset*)> s_Call("VornaEngine.TextAsset::get_bytes()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::TextAsset, "VornaEngine", "TextAsset", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_NAMED_METHOD("get_bytes", GetBytes);
    // Managed ToString runs ToText, which forwards to GetText, so both give the same text.
    VORNA_NAMED_METHOD("ToString", ToText);
VORNA_CLASS_END
