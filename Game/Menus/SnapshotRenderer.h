// SnapshotRenderer: renders the camera on its object once into a new texture as wide as the
// screen and 1.84 times less high (16-bit depth, two samples), releasing the one before.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class SnapshotRenderer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SnapshotRenderer, VornaEngine::GameBehaviour)
public:
    void Render();
};
