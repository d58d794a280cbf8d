// The scenes' rotators: a constant turn, a per-frame spin about the forward axis at a random
// rate, the menu object turned by a touch or mouse drag, a spinner in turns per second (through
// its rigid body when it has one) and a toolkit drag that turns a transform about y.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Rigidbody;
class Transform;
}

// Degrees per second about each axis, in its own space.
class ConstantRotator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ConstantRotator, VornaEngine::GameBehaviour)
public:
    void Update();

    VornaEngine::Vector3 speed;
};

// Degrees per frame (0.8 to 2, drawn at start) about the spun object's forward axis.
class RandomSpinner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RandomSpinner, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    float angle;
    Managed::Ref<VornaEngine::GameObject> spun;
};

// Turned by one moving touch on the phone, else by the pointer axes while the left mouse button
// is held; the mouse drag starts only with an axis move above 1.
class MenuObjectRotator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuObjectRotator, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kTouchPlatform = 8;

    void Construct();
    void Update();
    bool get_Moved() const { return moved; }
    void set_Moved(bool value) { moved = value; }

    float speedX;
    float speedY;
    bool dragging;
    bool moved;

private:
    void TouchDrag();
    void MouseDrag();
};

// Turns per second about each axis.
class Spinner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Spinner, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    void FixedUpdate();
    void Step(float dt);

    VornaEngine::Vector3 speed;
    bool useUnscaledTime;
    Managed::Ref<VornaEngine::Rigidbody> body;
    Managed::Ref<VornaEngine::Transform> own;
};

// The toolkit's drag turns the target (or this object) about y; the drag never ends in a click.
class DragRotator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DragRotator, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnDrag(const VornaEngine::Vector2& delta);

    Managed::Ref<VornaEngine::Transform> target;
    float speed;
    Managed::Ref<VornaEngine::Transform> own;
};
