// CameraModeTrigger: a trigger that sets the chase camera's mode (5 unless set) while something
// is inside it, and clears it on the way out.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class ChaseCamera;
namespace VornaEngine
{
class Collider;
}

class CameraModeTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CameraModeTrigger, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void OnTriggerExit(VornaEngine::Collider* other);

    // --- Fields, in declaration order ---
    Managed::Ref<ChaseCamera> chaseCamera;
    int32_t mode;
};
