/*
 * Connects the script properties of GUIText to the native element's fields. Most accessors read or
 * write one field after Self has resolved the object; get_material is the exception, since reading
 * it can change the element.
 */
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"

namespace GUITextBindings
{
GUIText& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<GUIText>(self);
}

ScriptingStringPtr get_text(ScriptingObjectPtr self)
{
    const core::string& text = Self(self).m_Text;
    // The length is passed explicitly, so the string does not depend on a terminating zero.
    return ScriptingStringNewWithLength(text.data(), text.size());
}

void set_text(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    Self(self).m_Text = ScriptingStringToUTF8(text);
}

// The element's own copy of its material (or of the built-in "Font.mat"), made on first use.
ScriptingObjectPtr get_material(ScriptingObjectPtr self)
{
    GUIText& text = Self(self);
    Font* font = nullptr;
    Material* material = nullptr;
    text.GetFontAndMaterial(font, material);
    if (material == nullptr)
        material = static_cast<Material*>(GetBuiltinResourceManager().GetResource(Material::kClassID, "Font.mat"));
    Material* instance = Material::InstantiateForRenderer(material, text.GetInstanceID(), false);
    // A newly made copy is stored in the element, so later lookups start from that copy instead of
    // the shared material. A failed copy stores 0.
    if (instance != material)
        text.SetMaterial(instance != nullptr ? instance->GetInstanceID() : 0);
    return GetOrCreateScriptingWrapper(instance);
}

ScriptingObjectPtr get_font(ScriptingObjectPtr self)
{
    // GetFont falls back to the built-in font, so a script can receive a font although none was
    // set.
    return GetOrCreateScriptingWrapper(Self(self).GetFont());
}

void set_font(ScriptingObjectPtr self, ScriptingObjectPtr font)
{
    // Stores the instance ID alone; the font object itself is not resolved here.
    Self(self).SetFont(GetInstanceIDFromScriptingObject(font));
}

int32_t get_alignment(ScriptingObjectPtr self)
{
    return Self(self).m_Alignment;
}

void set_alignment(ScriptingObjectPtr self, int32_t alignment)
{
    Self(self).m_Alignment = int16_t(alignment);
}

void INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    // The float colour is reduced to 8 bits per channel, so finer differences are lost.
    Self(self).m_Color = ColorToRGBA32(*color);
}
}

void RegisterGUITextBindings()
{
// One name serves as both the script-side method and the C++ function, so renaming one side breaks
// the binding.
#define GUITEXT_BINDING(name) RegisterInternalCall("VornaEngine.GUIText::" #name, reinterpret_cast<const void*>(&GUITextBindings::name))
    GUITEXT_BINDING(get_text);
    GUITEXT_BINDING(set_text);
    GUITEXT_BINDING(get_material);
    GUITEXT_BINDING(get_font);
    GUITEXT_BINDING(set_font);
    GUITEXT_BINDING(get_alignment);
    GUITEXT_BINDING(set_alignment);
    GUITEXT_BINDING(INTERNAL_set_color);
#undef GUITEXT_BINDING
}
