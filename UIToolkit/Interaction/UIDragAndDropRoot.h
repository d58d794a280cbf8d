// UIDragAndDropRoot: names the transform dragged items hang under while they are carried (the
// last one enabled wins; none while none is enabled).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"

class UIDragAndDropRoot : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDragAndDropRoot, VornaEngine::GameBehaviour)
public:
    void OnEnable();
    void OnDisable();

    static Managed::Ref<VornaEngine::Transform> root;
};
