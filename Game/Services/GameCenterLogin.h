// GameCenterLogin: a scene script that signs the local player in and turns the achievement
// banners on each time it is enabled, with an empty handler on the binding's sign-in event that
// it removes when disabled.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class GameCenterEventHandler;

class GameCenterLogin : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GameCenterLogin, VornaEngine::GameBehaviour)
public:
    void OnEnable();
    void OnDisable();
    void OnBindingEvent() {}

private:
    Managed::Ref<GameCenterEventHandler> m_Handler;
};
