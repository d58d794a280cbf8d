// A material made in code without a shader, as the game's script tests give scripts one: its
// properties are kept, so the values a script sets read back. The caller destroys it.
#pragma once

#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Graphics/Material.h"

inline Managed::Ref<VornaEngine::Material> MakeShaderlessMaterial()
{
    auto* native = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    native->Reset();
    native->AwakeFromLoad(kAwakeFromLoadDefault);
    return Managed::Ref<VornaEngine::Material>(static_cast<VornaEngine::Material*>(GetOrCreateScriptingWrapper(native)));
}
