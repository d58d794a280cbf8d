// ExampleDragDropSurface: marks an object that example drag-and-drop items place their prefab
// on, where the pointer's ray met it; the copy may stand along the surface's normal.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ExampleDragDropSurface : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ExampleDragDropSurface, VornaEngine::GameBehaviour)
public:
    bool rotatePlacedObject = false;
};
