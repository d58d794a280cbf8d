/*
 * Exposes Font to scripts through internal calls. Each function resolves the script object with
 * Self and forwards to the native font, and character queries use a fixed scale of 1.
 * RegisterFontBindings has to run before scripts can call any of them.
 */
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"

namespace FontBindings
{
// VornaEngine.CharacterInfo as the managed side lays it out.
struct ScriptingCharacterInfo
{
    // GetCharacterInfo writes these fields through a pointer supplied by the caller, so a change
    // of order or type here must be made on the managed side as well.
    int32_t index;
    Rectf uv;
    Rectf vert;
    float advance;
    int32_t size;
    int32_t style;
    bool flipped;
};

// Throws when there is no native font behind the object, so callers use the reference without a
// check.
Font& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Font>(self);
}

ScriptingObjectPtr get_material(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).m_DefaultMaterial.Get());
}

bool HasCharacter(ScriptingObjectPtr self, uint16_t character)
{
    return Self(self).HasCharacter(character, 0, 0);
}

// Builds a new array and new strings on each call, so changes a script makes to them do not reach
// the font.
ScriptingArrayPtr get_fontNames(ScriptingObjectPtr self)
{
    const std::vector<core::string>& names = Self(self).m_FontNames;
    ScriptingArrayPtr array = ScriptingArrayNew(&System::String::StaticClass(), sizeof(ScriptingObjectPtr), int64_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        ScriptingArraySetRef(array, int32_t(i), ScriptingStringNewWithLength(names[i].data(), names[i].size()));
    return array;
}

void RequestCharactersInTexture(ScriptingObjectPtr self, ScriptingStringPtr characters, int32_t size, int32_t style)
{
    Font& font = Self(self);
    const System::String* text = reinterpret_cast<const System::String*>(characters);
    // The check comes before the text's characters and length are read. The font is resolved
    // first, so a missing font is reported ahead of a null string.
    if (text == nullptr)
        RaiseArgumentNullException("characters");
    font.CacheFontForText(reinterpret_cast<const uint16_t*>(text->GetChars()), text->GetLength(), size, style, nullptr, 1.0f);
}

bool GetCharacterInfo(ScriptingObjectPtr self, uint16_t character, ScriptingCharacterInfo* info, int32_t size, int32_t style)
{
    Font& font = Self(self);
    // A character not yet in the texture for this size and style returns false and leaves info
    // untouched. RequestCharactersInTexture is the call that asks for it.
    if (!font.HasCharacterInTexture(character, size, style, 1.0f))
        return false;
    info->index = character;
    info->size = size;
    info->style = style;
    font.GetCharacterRenderInfo(character, size, style, 1.0f, info->vert, info->uv, info->flipped);
    info->advance = font.GetCharacterAdvance(character, size, style, 1.0f);
    return true;
}

bool get_dynamic(ScriptingObjectPtr self)
{
    return Self(self).IsDynamic();
}

int32_t get_fontSize(ScriptingObjectPtr self)
{
    return Self(self).m_FontSize;
}
}

void RegisterFontBindings()
{
// The name is used both in the script-side string and as the C++ function, so the two must be
// spelled alike.
#define FONT_BINDING(name) RegisterInternalCall("VornaEngine.Font::" #name, reinterpret_cast<const void*>(&FontBindings::name))
    FONT_BINDING(get_material);
    FONT_BINDING(HasCharacter);
    FONT_BINDING(get_fontNames);
    FONT_BINDING(RequestCharactersInTexture);
    FONT_BINDING(GetCharacterInfo);
    FONT_BINDING(get_dynamic);
    FONT_BINDING(get_fontSize);
#undef FONT_BINDING
}
