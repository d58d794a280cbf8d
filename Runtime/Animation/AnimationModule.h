// The animation module's interface object for the engine (the state-machine runtime's
// operations join it with the Animator), and the registration that installs it.
#pragma once

#include "Runtime/Misc/ModuleInterfaces.h"

class KinetraAnimation : public IAnimation
{
public:
    // Both forward to the binding cache; nothing while it does not exist.
    void RegisterBindingHandler(int32_t classID, int32_t handlerIndex, IAnimationBinding* handler) override;
    void UnregisterBindingHandler(int32_t handlerIndex, const IAnimationBinding* handler) override;
};

// Adds the module's three callbacks to the engine-module lists once: nothing before
// initialisation, installing the interface object, freeing it at clean-up. The skinned
// meshes' skinning-pose slot is filled once the Animator exists.
void RegisterAnimationModule();
