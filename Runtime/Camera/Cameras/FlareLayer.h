// The component that lets its game object's camera draw lens flares: while enabled and active it
// keeps the camera in the flare manager.
#pragma once

#include "Runtime/Core/Behaviour.h"

class FlareLayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(FlareLayer, Behaviour, 124)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode);
    ~FlareLayer() override;

    void AddToManager() override;
    void RemoveFromManager() override;
};
