// UIControlSchemeFilter: shows its target only under the control schemes it is set for and
// follows the event camera's scheme changes while enabled.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"

class UIControlSchemeFilter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIControlSchemeFilter, VornaEngine::GameBehaviour)
public:
    void OnEnable();
    void OnDisable();
    // The target's own active state follows the current scheme (children are not walked).
    void OnScheme();

    Managed::Ref<VornaEngine::GameObject> target;
    bool showForMouse = false;
    bool showForTouch = false;
    bool showForController = true;

private:
    Managed::Ref<System::MulticastDelegate> SchemeHandler();
};
