/*
 * Defines the default vertex values and registers the vertex's fields as public members of a
 * managed value type.
 */
#include "ScriptingAPI/Graphics/UIVertex.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
const Color32 UIVertex::s_DefaultColor{255, 255, 255, 255};
const Vector4 UIVertex::s_DefaultTangent{1.0f, 0.0f, 0.0f, -1.0f};
// Copies the two constants above, so it must stay below them: initialisation within a file follows
// the order of definition.
const UIVertex UIVertex::s_SimpleVertex{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, s_DefaultColor, {0.0f, 0.0f}, {0.0f, 0.0f}, s_DefaultTangent};
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::UIVertex, "VornaEngine", "UIVertex", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(position).Public();
    VORNA_FIELD(normal).Public();
    VORNA_FIELD(color).Public();
    VORNA_FIELD(uv0).Public();
    VORNA_FIELD(uv1).Public();
    VORNA_FIELD(tangent).Public();
VORNA_CLASS_END
