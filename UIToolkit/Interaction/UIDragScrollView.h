// UIDragScrollView: sits on an object with a collider inside a scroll view and hands the event
// camera's press, drag, wheel and pan messages to the nearest view above it. A view it found by
// itself is looked up again after each release, since the item may have moved to another view.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector2.h"

class UIScrollView;

class UIDragScrollView : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIDragScrollView, VornaEngine::GameBehaviour)
public:
    void OnEnable();
    void Start();
    void OnDisable();
    void OnPress(bool pressed);
    void OnDrag(VornaEngine::Vector2 delta);
    void OnScroll(float delta);
    void OnPan(VornaEngine::Vector2 delta);

    Managed::Ref<UIScrollView> scrollView;
    Managed::Ref<UIScrollView> legacyPanel;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<UIScrollView> currentView;
    bool autoFound = false;
    bool started = false;

private:
    void FindScrollView();
    bool CanForward();
};
