// SpringPosition: moves a transform toward a target with the toolkit's frame-rate independent
// spring, in local or world space, and reports its arrival through a delegate and a message by
// name. It counts as arrived when the remaining squared distance is at most 0.1 % (world) or
// 0.001 % (local) of the squared distance it started from.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class String;
}

class UIScrollView;

class SpringPosition : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SpringPosition, VornaEngine::GameBehaviour)
public:
    class FinishedHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(FinishedHandler, System::MulticastDelegate)
    };

    void Start();
    void Update();
    // current is this spring while its delegate and message run.
    void NotifyArrival();
    // The object's spring (added when missing) heading for the position; a running spring keeps
    // its arrival threshold, a stopped one computes a new one.
    static Managed::Ref<SpringPosition> Begin(VornaEngine::GameObject* gameObject, const VornaEngine::Vector3& position, float strength);

    static SpringPosition* GetCurrent() { return s_Current.Get(); }

    VornaEngine::Vector3 target{};
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    // Found at start when refreshScrollView is set; its bars follow every step.
    bool refreshScrollView = false;
    Managed::Ref<UIScrollView> scrollView;
    Managed::Ref<FinishedHandler> onFinished;
    Managed::Ref<VornaEngine::GameObject> finishReceiver;
    Managed::Ref<System::String> finishMessage;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    float threshold = 0.0f;

private:
    static Managed::Ref<SpringPosition> s_Current;
};
