// VornaEngine.UIVertex: one canvas vertex, crossing into the engine field by field in this
// order (the colour in Color32's own layout).
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
struct UIVertex
{
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    // Opaque white.
    static const Color32 s_DefaultColor;
    // (1, 0, 0, -1).
    static const Vector4 s_DefaultTangent;
    // At the origin, facing -z, with the default colour and tangent and zero texture coordinates.
    static const UIVertex s_SimpleVertex;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UIVertex)
