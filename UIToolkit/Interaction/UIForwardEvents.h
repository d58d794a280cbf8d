// UIForwardEvents: passes the chosen event messages its object receives on to another object,
// unchanged and without requiring a receiver there, so an object without a collider can answer
// interaction with one that has it. A message passes at most ten forwarders deep, so a cycle of
// forwarders ends with one warning.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"

class UIForwardEvents : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIForwardEvents, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kMaxDepth = 10;

    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool selected);
    void OnDrag(const VornaEngine::Vector2& delta);
    void OnDrop(VornaEngine::GameObject* dropped);
    void OnSubmit();
    void OnScroll(float delta);

    Managed::Ref<VornaEngine::GameObject> forwardTarget;
    bool forwardHover = false;
    bool forwardPress = false;
    bool forwardClick = false;
    bool forwardDoubleClick = false;
    bool forwardSelect = false;
    bool forwardDrag = false;
    bool forwardDrop = false;
    bool forwardSubmit = false;
    bool forwardScroll = false;

private:
    void Forward(bool wanted, const char* message, System::Object* argument);

    // Forwarders the message being sent has passed through.
    static inline int32_t s_Depth = 0;
};
