// VornaEngine.Gizmos: editing-tool drawing, which the player does not draw; every member reaches
// an internal call that returns at once.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Gizmos : public System::Object
{
    VORNA_CLASS(Gizmos, System::Object)
public:
    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawSphere(const Vector3& center, float radius);
    static void SetColor(const Color& color);
};
}
