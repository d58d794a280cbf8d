// VornaEngine.Font: a font asset as scripts see it: its material, characters, the dynamic
// texture's requests and glyph records, and the notice that its texture was rebuilt (static
// handlers for every font, then the font's own callback).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Text/CharacterInfo.h"

namespace VornaEngine
{
class Font : public Object
{
    VORNA_CLASS(Font, Object)
public:
    // VornaEngine.Font/FontTextureRebuiltCallback: told which font's texture was rebuilt.
    class FontTextureRebuiltCallback : public System::MulticastDelegate
    {
        VORNA_CLASS(FontTextureRebuiltCallback, System::MulticastDelegate)
    };
    // VornaEngine.Font/RebuildCallback: the font's own parameterless callback.
    class RebuildCallback : public System::MulticastDelegate
    {
        VORNA_CLASS(RebuildCallback, System::MulticastDelegate)
    };

    Managed::Ref<Object> GetMaterial();
    // At the font's own size and the normal style.
    bool HasCharacter(char16_t character);
    Managed::Ref<System::Array> GetFontNames();
    // Puts every character into a dynamic font's texture at that size and style.
    void RequestCharactersInTexture(System::String* characters, int32_t size, int32_t style);
    void RequestCharactersDefault(System::String* characters) { RequestCharactersInTexture(characters, 0, 0); }
    // False (the record untouched) when the character is not in the texture at that size and style.
    bool GetCharacterInfo(char16_t character, CharacterInfo& info, int32_t size, int32_t style);
    bool GetDynamic();
    int32_t GetFontSize();

    // A combination of another delegate type raises InvalidCastException.
    static void AddStaticRebuildHandler(FontTextureRebuiltCallback* handler);
    static void RemoveStaticRebuildHandler(FontTextureRebuiltCallback* handler);
    // The engine's notice: the static handlers in the order added, then (a null font raises
    // NullReferenceException here) the font's own callback.
    static void InvokeTextureRebuilt_Internal(Font* font);

    static Managed::Ref<FontTextureRebuiltCallback> s_TextureRebuiltHandlers;
    Managed::Ref<RebuildCallback> m_RebuildCallback;
};
}
