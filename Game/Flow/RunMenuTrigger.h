// RunMenuTrigger: a trigger zone that opens the run menu when the rider's menu sensor enters it
// while the guided sequence waits for the ride. The request is kept until the next frame on which
// neither a start nor the UI is busy, so entering twice before then opens the menu once.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}
class LevelSelect;
class MenuScreenController;
class RiderController;
class UIController;

class RunMenuTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RunMenuTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void Update();

    Managed::Ref<LevelSelect> levelSelect;
    // Set in the scene.
    Managed::Ref<MenuScreenController> menuController;
    Managed::Ref<UIController> ui;
    Managed::Ref<RiderController> rider;
    bool pending = false;
};
