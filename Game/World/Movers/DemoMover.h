// DemoMover: a showcase of the tween kit. It starts the kit with recycling off, safe mode on and
// verbose logging, then swings two objects by (-2, 2, 0) and back every second, endlessly: the
// first through the kit's transform move, the second through a getter and setter of its world
// position.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class DemoMover : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DemoMover, VornaEngine::GameBehaviour)
public:
    void Start();
    // The second object's world position, for its value tween.
    VornaEngine::Vector3 GetMovedBPosition();
    void SetMovedBPosition(VornaEngine::Vector3 position);

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::Transform> movedA;
    Managed::Ref<VornaEngine::Transform> movedB;
};
