// FramingCamera: the simplest follow camera: a fixed x offset from its target and a fixed depth,
// its height jumped so that the target stays between 0.4 and 0.7 of the viewport height.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class GameObject;
}

class FramingCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FramingCamera, VornaEngine::GameBehaviour)
public:
    void Start();
    void LateUpdate();
    void ResetCamera();

    Managed::Ref<VornaEngine::GameObject> target;
    float offsetX;
    float offsetZ;
    VornaEngine::Vector3 startPosition;
};
