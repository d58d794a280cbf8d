/*
 * Moves an object towards a target a little each frame with a spring step, then places it exactly
 * on the target, tells its listeners and switches itself off. Being enabled is what marks a spring
 * as running, so Begin starts one by setting the target and enabling the component. Start has to
 * run before Update, which uses the transform cached there. The squared distance that counts as
 * arrived is worked out on the first update of a run and kept in threshold.
 */
#include "UIToolkit/Tween/SpringPosition.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Interaction/UIScrollView.h"

using VornaEngine::Vector3;

// Set only while NotifyArrival runs, so a handler without arguments can tell which spring has
// finished.
Managed::Ref<SpringPosition> SpringPosition::s_Current;

void SpringPosition::Start()
{
    cachedTransform = GetTransform();
    if (refreshScrollView)
        scrollView = XeloTools::FindComponentUpward<UIScrollView>(GetGameObject().Get());
}

void SpringPosition::Update()
{
    const float delta = ignoreTimeScale ? VornaEngine::Time::GetUnscaledDeltaTime() : VornaEngine::Time::GetDeltaTime();
    VornaEngine::Transform& transform = *cachedTransform;
    const Vector3 from = worldSpace ? transform.GetPosition() : transform.GetLocalPosition();
    // Zero means not yet worked out. The limit is a share of the squared starting distance: 10
    // units away in world space gives 100 * 0.001 = 0.1, so the last 0.32 units or so are jumped.
    // A spring that starts on its target keeps 0 and arrives at once.
    if (threshold == 0.0f)
        threshold = (target - from).GetSquaredMagnitude() * (worldSpace ? 0.001f : 0.00001f);
    const Vector3 moved = XeloMath::SpringApproachVector3(from, target, strength, delta);
    const bool arrived = threshold >= (target - moved).GetSquaredMagnitude();
    const Vector3 placed = arrived ? target : moved;
    if (worldSpace)
        transform.SetPosition(placed);
    else
        transform.SetLocalPosition(placed);
    // Done after the move, so the scroll bars are refreshed from the new position.
    if (VornaEngine::Object::OperatorBool(scrollView.Get()))
        scrollView->RefreshScrollBars(true);
    if (!arrived)
        return;
    NotifyArrival();
    SetEnabled(false);
}

void SpringPosition::NotifyArrival()
{
    s_Current = this;
    if (onFinished)
        onFinished->Invoke(nullptr);
    if (finishReceiver && finishMessage && finishMessage->GetLength() > 0)
        finishReceiver->SendMessage(finishMessage.Get(), this, VornaEngine::kSendMessageDontRequireReceiver);
    s_Current = nullptr;
}

Managed::Ref<SpringPosition> SpringPosition::Begin(VornaEngine::GameObject* gameObject, const Vector3& position, float strength)
{
    Managed::Ref<SpringPosition> spring = gameObject->GetComponent<SpringPosition>();
    if (!spring)
        spring = gameObject->AddComponentOfType<SpringPosition>();
    spring->target = position;
    spring->strength = strength;
    // A reused spring drops the earlier caller's handler, but its finishReceiver and finishMessage
    // stay.
    spring->onFinished = nullptr;
    if (!spring->GetEnabled())
    {
        // Clears the old run's limit so that Update measures the new distance. A spring still
        // running keeps the limit it has.
        spring->threshold = 0.0f;
        spring->SetEnabled(true);
    }
    return spring;
}

VORNA_CLASS_BEGIN(SpringPosition::FinishedHandler, "", "FinishedHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(SpringPosition);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SpringPosition, "", "SpringPosition", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Spring Position");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(strength).Public();
    VORNA_FIELD(worldSpace).Public();
    VORNA_FIELD(ignoreTimeScale).Public();
    VORNA_FIELD(refreshScrollView).Public();
    VORNA_FIELD(scrollView).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(onFinished).Public();
    VORNA_FIELD(finishReceiver).Public();
    VORNA_FIELD(finishMessage).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(threshold);
    c.Static("current", &s_Current);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(NotifyArrival);
    VORNA_METHOD(Begin);
VORNA_CLASS_END
