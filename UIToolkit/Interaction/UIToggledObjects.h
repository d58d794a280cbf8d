// UIToggledObjects: game objects that follow the toggle on the same object: those in activate
// are active while it is on, those in deactivate while it is off. It subscribes in Awake,
// before the toggle's Start, so the starting value reaches it too.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"

class UIToggledObjects : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIToggledObjects, VornaEngine::GameBehaviour)
public:
    using List = System::Collections::Generic::List<Managed::Ref<VornaEngine::GameObject>>;

    void Construct();
    // Without a toggle on the object this raises NullReferenceException.
    void Awake();
    // The change callback: reads UIToggle::current; unset entries are skipped.
    void Toggle();

    Managed::Ref<List> activate;
    Managed::Ref<List> deactivate;
    Managed::Ref<VornaEngine::GameObject> legacyTarget;
    bool legacyInverse = false;
};
