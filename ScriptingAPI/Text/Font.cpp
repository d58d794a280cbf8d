#include "ScriptingAPI/Text/Font.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace VornaEngine
{
Managed::Ref<Font::FontTextureRebuiltCallback> Font::s_TextureRebuiltHandlers;

Managed::Ref<Object> Font::GetMaterial()
{
    static Managed::InternalCall<Object*(Font*)> s_Call("VornaEngine.Font::get_material()");
    return s_Call(this);
}

bool Font::HasCharacter(char16_t character)
{
    static Managed::InternalCall<bool(Font*, char16_t)> s_Call("VornaEngine.Font::HasCharacter(System.Char)");
    return s_Call(this, character);
}

Managed::Ref<System::Array> Font::GetFontNames()
{
    static Managed::InternalCall<System::Array*(Font*)> s_Call("VornaEngine.Font::get_fontNames()");
    return s_Call(this);
}

void Font::RequestCharactersInTexture(System::String* characters, int32_t size, int32_t style)
{
    static Managed::InternalCall<void(Font*, System::String*, int32_t, int32_t)> s_Call(
        "VornaEngine.Font::RequestCharactersInTexture(System.String,System.Int32,VornaEngine.FontStyle)");
    s_Call(this, characters, size, style);
}

bool Font::GetCharacterInfo(char16_t character, CharacterInfo& info, int32_t size, int32_t style)
{
    static Managed::InternalCall<bool(Font*, char16_t, CharacterInfo*, int32_t, int32_t)> s_Call(
        "VornaEngine.Font::GetCharacterInfo(System.Char,VornaEngine.CharacterInfo&,System.Int32,VornaEngine.FontStyle)");
    return s_Call(this, character, &info, size, style);
}

bool Font::GetDynamic()
{
    static Managed::InternalCall<bool(Font*)> s_Call("VornaEngine.Font::get_dynamic()");
    return s_Call(this);
}

int32_t Font::GetFontSize()
{
    static Managed::InternalCall<int32_t(Font*)> s_Call("VornaEngine.Font::get_fontSize()");
    return s_Call(this);
}

void Font::AddStaticRebuildHandler(FontTextureRebuiltCallback* handler)
{
    Managed::Ref<System::MulticastDelegate> combined = System::MulticastDelegate::Combine(s_TextureRebuiltHandlers.Get(), handler);
    s_TextureRebuiltHandlers = Managed::Cast<FontTextureRebuiltCallback>(combined.Get());
}

void Font::RemoveStaticRebuildHandler(FontTextureRebuiltCallback* handler)
{
    Managed::Ref<System::MulticastDelegate> rest = System::MulticastDelegate::Remove(s_TextureRebuiltHandlers.Get(), handler);
    s_TextureRebuiltHandlers = Managed::Cast<FontTextureRebuiltCallback>(rest.Get());
}

void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    const Managed::Ref<FontTextureRebuiltCallback> handlers = s_TextureRebuiltHandlers;
    if (handlers != nullptr)
    {
        void* arguments[] = {font};
        handlers->Invoke(arguments);
    }
    if (font == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const Managed::Ref<RebuildCallback> callback = font->m_RebuildCallback;
    if (callback != nullptr)
        callback->Invoke(nullptr);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Font::FontTextureRebuiltCallback, "VornaEngine", "FontTextureRebuiltCallback",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::Font);
    c.AbstractMethod<void(VornaEngine::Font*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Font::RebuildCallback, "VornaEngine", "RebuildCallback", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::Font);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Font, "VornaEngine", "Font", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.Static("textureRebuilt", &Self::s_TextureRebuiltHandlers);
    VORNA_FIELD(m_RebuildCallback);
    VORNA_NAMED_METHOD("get_material", GetMaterial);
    VORNA_METHOD(HasCharacter);
    VORNA_NAMED_METHOD("get_fontNames", GetFontNames);
    VORNA_METHOD(RequestCharactersInTexture);
    VORNA_NAMED_METHOD("RequestCharactersInTexture", RequestCharactersDefault);
    VORNA_METHOD(GetCharacterInfo);
    VORNA_NAMED_METHOD("get_dynamic", GetDynamic);
    VORNA_NAMED_METHOD("get_fontSize", GetFontSize);
    VORNA_METHOD(AddStaticRebuildHandler);
    VORNA_METHOD(RemoveStaticRebuildHandler);
    VORNA_METHOD(InvokeTextureRebuilt_Internal);
VORNA_CLASS_END
