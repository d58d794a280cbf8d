// UICenterScrollViewOnChild: sits on the object whose children are a scroll view's items and,
// whenever a drag or the momentum ends, springs the view so the child nearest the view's centre
// (allowing for the momentum still to come) lies at the centre. A release after a drag longer
// than nextPageThreshold pages to the neighbouring active child instead.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/SpringPanel.h"

class UIScrollView;

class UICenterScrollViewOnChild : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UICenterScrollViewOnChild, VornaEngine::GameBehaviour)
public:
    // (centred object, or null).
    class OnCenterCallback : public System::MulticastDelegate
    {
        VORNA_CLASS(OnCenterCallback, System::MulticastDelegate)
    };

    void Construct();

    Managed::Ref<VornaEngine::GameObject> GetCenteredObject() const { return centeredObject; }
    void Recenter();
    void CenterOn(VornaEngine::Transform* target);
    void CenterOnFrom(VornaEngine::Transform* target, const VornaEngine::Vector3& panelCenter);

    void Start() { Recenter(); }
    void OnEnable();
    void OnDisable();
    void OnValidate();
    void OnDragFinished();

    float springStrength = 8.0f;
    float nextPageThreshold = 0.0f;
    Managed::Ref<SpringPanel::FinishedHandler> onFinished;
    Managed::Ref<OnCenterCallback> onCenter;
    Managed::Ref<UIScrollView> scrollView;
    Managed::Ref<VornaEngine::GameObject> centeredObject;

private:
    // Finds and subscribes to the view above; false (the component disabled) when there is none.
    bool FindScrollView();
    VornaEngine::Vector3 PanelCenter();
};
