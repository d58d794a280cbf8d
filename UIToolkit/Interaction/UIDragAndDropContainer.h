// UIDragAndDropContainer: marks an object as a place to drop dragged items; they are put under
// its reparent target (the container itself unless another transform is named).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"

class UIDragAndDropContainer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDragAndDropContainer, VornaEngine::GameBehaviour)
public:
    void Start();

    Managed::Ref<VornaEngine::Transform> reparentTarget;
};
