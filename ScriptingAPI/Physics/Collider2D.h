// VornaEngine.Collider2D and its box shape: the trigger flag, the offset, the attached body and
// the box size, each one internal call. A 2D collider is a behaviour (its enabled flag switches
// its fixtures), as the engine's collider is.
#pragma once

#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Rigidbody2D;

class Collider2D : public Behaviour
{
    VORNA_CLASS(Collider2D, Behaviour)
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
