/*
 * Forwards each text, font and alignment accessor to an engine internal call looked up by its full
 * managed signature, then registers the accessors on a sealed managed class. No value is kept on
 * the C++ side, so each getter asks the engine again. The call objects are function-local statics,
 * built on the first call of their accessor and reused by later ones.
 */
#include "ScriptingAPI/Text/TextMesh.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
Managed::Ref<System::String> TextMesh::GetText()
{
    static Managed::InternalCall<System::String*(TextMesh*)> s_Call("VornaEngine.TextMesh::get_text()");
    return s_Call(this);
}

void TextMesh::SetText(System::String* text)
{
    static Managed::InternalCall<void(TextMesh*, System::String*)> s_Call("VornaEngine.TextMesh::set_text(System.String)");
    s_Call(this, text);
}

Managed::Ref<Font> TextMesh::GetFont()
{
    static Managed::InternalCall<Font*(TextMesh*)> s_Call("VornaEngine.TextMesh::get_font()");
    return s_Call(this);
}

void TextMesh::SetFont(Font* font)
{
    static Managed::InternalCall<void(TextMesh*, Font*)> s_Call("VornaEngine.TextMesh::set_font(VornaEngine.Font)");
    s_Call(this, font);
}

int32_t TextMesh::GetAlignment()
{
    static Managed::InternalCall<int32_t(TextMesh*)> s_Call("VornaEngine.TextMesh::get_alignment()");
    return s_Call(this);
}

void TextMesh::SetAlignment(int32_t alignment)
{
    // The signature names the managed type TextAlignment while the C++ side passes a plain
    // int32_t, so 2 travels as the integer 2. No range check happens here.
    static Managed::InternalCall<void(TextMesh*, int32_t)> s_Call(
        "VornaEngine.TextMesh::set_alignment(VornaEngine.TextAlignment)");
    s_Call(this, alignment);
}
}

VORNA_CLASS_BEGIN(VornaEngine::TextMesh, "VornaEngine", "TextMesh", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_text", GetText);
    VORNA_NAMED_METHOD("set_text", SetText);
    VORNA_NAMED_METHOD("get_font", GetFont);
    VORNA_NAMED_METHOD("set_font", SetFont);
    VORNA_NAMED_METHOD("get_alignment", GetAlignment);
    VORNA_NAMED_METHOD("set_alignment", SetAlignment);
VORNA_CLASS_END
