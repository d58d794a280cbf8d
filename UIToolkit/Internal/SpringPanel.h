// SpringPanel: slides a clipped panel's content toward a local position with the toolkit's
// spring on unscaled time, shifting the clip offset by the opposite amount so the clip rectangle
// stays where it is on screen and the view's bars follow. It disables itself on arrival (closer than 0.1 units).
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector3.h"

class UIPanel;
class UIScrollView;

class SpringPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SpringPanel, VornaEngine::GameBehaviour)
public:
    class FinishedHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(FinishedHandler, System::MulticastDelegate)
    };

    void Start();
    void Update() { StepTowardTarget(); }
    virtual void StepTowardTarget();
    // The object's spring panel (added when missing), heading for the position, enabled.
    static Managed::Ref<SpringPanel> Begin(VornaEngine::GameObject* gameObject, const VornaEngine::Vector3& position, float strength);
    static SpringPanel* GetCurrent() { return s_Current.Get(); }

    VornaEngine::Vector3 target{};
    float strength = 10.0f;
    Managed::Ref<FinishedHandler> onFinished;
    Managed::Ref<UIPanel> panel;
    Managed::Ref<UIScrollView> scrollView;
    Managed::Ref<VornaEngine::Transform> cachedTransform;

private:
    static Managed::Ref<SpringPanel> s_Current;
};
