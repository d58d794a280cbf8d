// VornaEngine.Shader: a shader asset found by name; its statics also set values of the engine's
// global shader properties, which every draw reads after the material's own.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Shader : public Object
{
    VORNA_CLASS(Shader, Object)
public:
    // Null when no loaded shader has the name and the replacement table does not map it.
    static Managed::Ref<Shader> Find(System::String* name);
    bool GetIsSupported();
    bool GetDisableBatching();
    // The same name always gives the same id; a null name gives -1.
    static int32_t PropertyToID(System::String* name);
    static void SetGlobalColorByName(System::String* name, const Color& color);
    static void SetGlobalColorById(int32_t id, const Color& color);
    static void INTERNAL_CALL_SetGlobalColor(int32_t id, const Color& color);
    static void SetGlobalFloatByName(System::String* name, float value);
    static void SetGlobalFloat(int32_t id, float value);
};
}
