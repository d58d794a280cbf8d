/*
 * Each Update runs one spring step on the panel's transform and hands the same movement, negated,
 * to the clip offset before the scroll bars are refreshed. Begin reuses or adds the component and
 * starts it. On arrival the component is disabled and onFinished is told, with s_Current set for
 * that call.
 */
#include "UIToolkit/Internal/SpringPanel.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/UI/UIPanel.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;

Managed::Ref<SpringPanel> SpringPanel::s_Current;

void SpringPanel::Start()
{
    panel = GetComponent<UIPanel>();
    scrollView = GetComponent<UIScrollView>();
    cachedTransform = GetTransform();
}

void SpringPanel::StepTowardTarget()
{
    // A step can come before Start has run, so the lookups are made here.
    if (!cachedTransform)
        Start();
    const float delta = VornaEngine::Time::GetUnscaledDeltaTime();
    const Vector3 before = cachedTransform->GetLocalPosition();
    Vector3 after = XeloMath::SpringApproachVector3(before, target, strength, delta);
    // Squares are compared: 0.09 units away arrives (0.0081), 0.11 does not (0.0121).
    const bool arrived = (after - target).GetSquaredMagnitude() < 0.01f;
    if (arrived)
    {
        after = target;
        // Disabled before onFinished runs, so a handler that calls Begin again leaves the spring
        // enabled.
        SetEnabled(false);
    }
    cachedTransform->SetLocalPosition(after);
    // Measured after the snap to the target, so the clip offset follows that last jump too: moving
    // +3 in x turns an offset of 10 into 7.
    const Vector3 moved = after - before;
    if (VornaEngine::Object::OperatorBool(panel.Get()))
    {
        const Vector2 offset = panel->GetClipOffset();
        panel->SetClipOffset(Vector2{offset.x - moved.x, offset.y - moved.y});
    }
    if (VornaEngine::Object::OperatorBool(scrollView.Get()))
        scrollView->RefreshScrollBars(false);
    if (arrived && onFinished)
    {
        s_Current = this;
        onFinished->Invoke(nullptr);
        s_Current = nullptr;
    }
}

Managed::Ref<SpringPanel> SpringPanel::Begin(VornaEngine::GameObject* gameObject, const Vector3& position, float strength)
{
    Managed::Ref<SpringPanel> spring = gameObject->GetComponent<SpringPanel>();
    if (!spring)
        spring = gameObject->AddComponentOfType<SpringPanel>();
    spring->target = position;
    spring->strength = strength;
    // A handler from an earlier slide is dropped, so set onFinished after Begin returns.
    spring->onFinished = nullptr;
    spring->SetEnabled(true);
    return spring;
}

VORNA_CLASS_BEGIN(SpringPanel::FinishedHandler, "", "FinishedHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(SpringPanel);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SpringPanel, "", "SpringPanel", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Internal/Spring Panel");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(strength).Public();
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(panel);
    VORNA_FIELD(scrollView);
    VORNA_FIELD(cachedTransform);
    c.Static("current", &s_Current);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(StepTowardTarget).Virtual();
    VORNA_METHOD(Begin);
VORNA_CLASS_END
