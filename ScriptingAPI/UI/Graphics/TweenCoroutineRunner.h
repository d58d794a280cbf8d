// VornaEngine.UI.TweenCoroutineRunner<T>: runs one tween record (ColorTween or FloatTween) at a
// time as a coroutine of a host behaviour. Each frame the elapsed time grows by the frame's
// (scaled or unscaled) delta and the record applies elapsed / length; so the first applied
// progress is the first frame's delta over the length, and the end value is applied once more
// in the frame after the last partial step. Beginning a tween cancels the running one; on a host
// whose object is inactive the end value is applied at once.
#pragma once

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
template<class T>
class TweenCoroutineRunner : public System::Object
{
public:
    using Super = System::Object;
    using ManagedSelf = TweenCoroutineRunner;
    TweenCoroutineRunner() = default;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("VornaEngine.UI", "TweenCoroutineRunner`1",
                                                             Managed::kClassPublic | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }

    void BindHost(GameBehaviour* host) { m_HostBehaviour = host; }
    GameBehaviour* GetHost() const { return m_HostBehaviour.Get(); }
    bool IsRunning() const { return bool(m_RunningTween); }

    void BeginTween(T record)
    {
        if (!VornaEngine::Object::OperatorBool(m_HostBehaviour.Get()))
        {
            Debug::LogWarningMessage(System::String::New(Texts::kTweenRunnerWithoutHost).Get());
            return;
        }
        CancelTween();
        if (!m_HostBehaviour->GetGameObject()->GetActiveInHierarchy())
        {
            record.ApplyProgress(1.0f);
            return;
        }
        m_RunningTween = TweenSteps(std::move(record));
        m_HostBehaviour->StartCoroutineFromEnumerator(m_RunningTween.Get());
    }
    // A host that is gone raises NullReferenceException.
    void CancelTween()
    {
        if (!m_RunningTween)
            return;
        m_HostBehaviour->StopCoroutineFromEnumerator(m_RunningTween.Get());
        m_RunningTween = nullptr;
    }
    static Managed::Enumerator TweenSteps(T record)
    {
        if (!record.HasTarget())
            co_return;
        float elapsed = 0.0f;
        while (elapsed < record.GetLength())
        {
            elapsed += record.UsesUnscaledTime() ? Time::GetUnscaledDeltaTime() : Time::GetDeltaTime();
            record.ApplyProgress(Mathf::ClampToUnit(elapsed / record.GetLength()));
            co_yield nullptr;
        }
        record.ApplyProgress(1.0f);
    }

private:
    static void Describe(Managed::Class& klass)
    {
        using Self = TweenCoroutineRunner;
        Managed::ClassBuilder<TweenCoroutineRunner> c(klass, GetUIAssembly());
        klass.m_GenericDefinition = &UIGenericDefinition("TweenCoroutineRunner`1");
        klass.m_GenericArguments = {&Managed::ClassOf<T>::Get()};
        VORNA_FIELD(m_HostBehaviour);
        VORNA_FIELD(m_RunningTween);
        VORNA_METHOD(BindHost);
        VORNA_METHOD(BeginTween);
        VORNA_METHOD(CancelTween);
        VORNA_METHOD(TweenSteps);
    }

    Managed::Ref<GameBehaviour> m_HostBehaviour;
    Managed::Ref<System::Object> m_RunningTween;
};
}
