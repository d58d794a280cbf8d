/*
 * Script calls for a GUI texture's colour and texture reference: each resolves the script object
 * to its native GUITexture through Self and then touches that one property, and the registration
 * function binds all three under their script names.
 */
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/GUITexture.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"

namespace GUITextureBindings
{
GUITexture& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<GUITexture>(self);
}

void INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    Self(self).SetColor(*color);
}

ScriptingObjectPtr get_texture(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetTexture());
}

// A null or destroyed texture clears the reference.
void set_texture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    GUITexture& element = Self(self);
    Object* native = static_cast<Object*>(GetCachedPtrFromScriptingObject(texture));
    // The class test comes before the downcast, so a native object of another class clears the
    // reference too.
    element.SetTexture(native != nullptr && native->IsDerivedFromClassID(Texture::kClassID) ? static_cast<Texture*>(native) : nullptr);
}
} // namespace GUITextureBindings

void RegisterGUITextureBindings()
{
// The name serves as both script name and C++ function, so the two must stay identical.
#define GUITEXTURE_BINDING(name) \
    RegisterInternalCall("VornaEngine.GUITexture::" #name, reinterpret_cast<const void*>(&GUITextureBindings::name))
    GUITEXTURE_BINDING(INTERNAL_set_color);
    GUITEXTURE_BINDING(get_texture);
    GUITEXTURE_BINDING(set_texture);
#undef GUITEXTURE_BINDING
}
