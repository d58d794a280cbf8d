/*
 * Script calls for a TextMesh's text, font and alignment: each resolves the script object through
 * Self and forwards to the native getter or setter, converting strings to and from UTF-8 on the
 * way.
 */
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"
#include "Runtime/Text/TextMesh.h"

namespace TextMeshBindings
{
TextMesh& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<TextMesh>(self);
}

ScriptingStringPtr get_text(ScriptingObjectPtr self)
{
    const core::string& text = Self(self).GetText();
    // The explicit length keeps a text whole even if it contains a zero character.
    return ScriptingStringNewWithLength(text.data(), text.size());
}

void set_text(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    Self(self).SetText(ScriptingStringToUTF8(text));
}

ScriptingObjectPtr get_font(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetFont());
}

void set_font(ScriptingObjectPtr self, ScriptingObjectPtr font)
{
    // The font is handed over as an instance ID, so no Font pointer is resolved here.
    Self(self).SetFont(GetInstanceIDFromScriptingObject(font));
}

int32_t get_alignment(ScriptingObjectPtr self)
{
    return Self(self).GetAlignment();
}

void set_alignment(ScriptingObjectPtr self, int32_t alignment)
{
    // The setter takes 16 bits, so only the low half of the script's value arrives.
    Self(self).SetAlignment(int16_t(alignment));
}
}

void RegisterTextMeshBindings()
{
#define TEXTMESH_BINDING(name) RegisterInternalCall("VornaEngine.TextMesh::" #name, reinterpret_cast<const void*>(&TextMeshBindings::name))
    TEXTMESH_BINDING(get_text);
    TEXTMESH_BINDING(set_text);
    TEXTMESH_BINDING(get_font);
    TEXTMESH_BINDING(set_font);
    TEXTMESH_BINDING(get_alignment);
    TEXTMESH_BINDING(set_alignment);
#undef TEXTMESH_BINDING
}
