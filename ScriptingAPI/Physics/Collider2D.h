// VornaEngine.Collider2D and its box shape: the trigger flag, the offset, the attached body and
// the box size, each one internal call.
#pragma once

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Rigidbody2D;

class Collider2D : public Component
{
    VORNA_CLASS(Collider2D, Component)
public:
    void SetIsTrigger(bool trigger);
    void SetOffset(const Vector2& offset);
    // The body of its fixtures, else the nearest Rigidbody2D up the hierarchy, else null.
    Managed::Ref<Rigidbody2D> GetAttachedRigidbody();
};

class BoxCollider2D : public Collider2D
{
    VORNA_CLASS(BoxCollider2D, Collider2D)
public:
    void SetSize(const Vector2& size);
};
}
