// The event dispatch against plain code doing the same delivery. One send of the click kind to
// an object with eight components, two of them click receivers, against a plain send over the
// native object: its active check, each component's managed object tested for the receiver
// class (and a behaviour for being enabled on an active object), the receivers gathered, then
// each called under a held reference, a frame and a catch (it once made the two virtual calls
// alone). A hierarchy walk from a leaf ten levels below the receiving object against the same
// plain send tried at each level from the leaf up until one has receivers (it once walked to
// the top and made the two calls). "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <exception>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/PlainManagedCall.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"

namespace uiframeworkbench
{
VORNA_DECLARE_ASSEMBLY(BenchAssembly)
VORNA_ASSEMBLY(BenchAssembly, "UIFrameworkBenchmarks.dll")

class ClickCounter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ClickCounter, VornaEngine::GameBehaviour)
public:
    virtual void HandleClick(VornaEngine::UI::PointerEventRecord*) { ++clicks; }
    int64_t clicks = 0;
};

class Filler : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Filler, VornaEngine::GameBehaviour)
};
}

VORNA_CLASS_BEGIN(uiframeworkbench::ClickCounter, "Bench", "ClickCounter", uiframeworkbench::BenchAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(VornaEngine::UI::ClickReceiver);
    VORNA_METHOD(HandleClick).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(uiframeworkbench::Filler, "Bench", "Filler", uiframeworkbench::BenchAssembly, Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
using uiframeworkbench::ClickCounter;
using VornaEngine::UI::ClickReceiver;
using VornaEngine::UI::EventDispatch;

Managed::Ref<VornaEngine::GameObject> MakeBenchObject(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("bench").Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    return object;
}

// The transform, two click receivers between five other behaviours: eight components.
struct ReceivingObject
{
    ReceivingObject(VornaEngine::GameObject* parent = nullptr) : object(MakeBenchObject(parent))
    {
        object->AddComponentOfType<uiframeworkbench::Filler>();
        first = object->AddComponentOfType<ClickCounter>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
        second = object->AddComponentOfType<ClickCounter>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
        object->AddComponentOfType<uiframeworkbench::Filler>();
    }
    ~ReceivingObject() { VornaEngine::Object::DestroyImmediate(object.Get(), false); }

    Managed::Ref<VornaEngine::GameObject> object;
    Managed::Ref<ClickCounter> first;
    Managed::Ref<ClickCounter> second;
};

// The plain send: the receivers of one native game object in component order, then the calls.
class PlainSend
{
public:
    // Whether the object had receivers (all of them then heard the click).
    bool To(::GameObject& object, VornaEngine::UI::PointerEventRecord* pointer)
    {
        m_Receivers.clear();
        if (!object.IsActive())
            return false;
        for (size_t i = 0; i < object.GetComponentCount(); ++i)
        {
            Vorna::Component& component = object.GetComponentAtIndex(i);
            auto* receiver = dynamic_cast<ClickCounter*>(static_cast<System::Object*>(component.GetCachedScriptingObject()));
            if (receiver == nullptr)
                continue;
            const auto* behaviour = dynamic_cast<const ::Behaviour*>(&component);
            if (behaviour != nullptr && !(behaviour->GetEnabled() && component.IsActive()))
                continue;
            m_Receivers.push_back(receiver);
        }
        for (ClickCounter* receiver : m_Receivers)
        {
            Managed::Ref<ClickCounter> held(receiver);
            PlainManagedCall(m_Count, receiver, m_Thrown, [&] { receiver->HandleClick(pointer); });
        }
        return !m_Receivers.empty();
    }

private:
    std::vector<ClickCounter*> m_Receivers;
    std::atomic<int32_t> m_Count{1};
    std::exception_ptr m_Thrown;
};

::GameObject& NativeObject(VornaEngine::GameObject& object)
{
    return *static_cast<::GameObject*>(static_cast<Object*>(object.GetCachedPtr()));
}

void BM_SendToEightComponents(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    ReceivingObject target;
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = VornaEngine::UI::PointerEventRecord::Make(nullptr);
    PlainSend plain;
    ::GameObject& native = NativeObject(*target.object);
    auto measured = [&] { EventDispatch::Send<ClickReceiver>(target.object.Get(), pointer.Get()); };
    auto baseline = [&] { benchmark::DoNotOptimize(plain.To(native, pointer.Get())); };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    if (target.first->clicks != target.second->clicks)
        state.SkipWithError("the two receivers heard different numbers of clicks");
}
BENCHMARK(BM_SendToEightComponents)->Unit(benchmark::kMicrosecond);

void BM_SendUpTenLevels(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    ReceivingObject top;
    std::vector<Managed::Ref<VornaEngine::GameObject>> levels = {top.object};
    for (int32_t i = 0; i < 10; ++i)
        levels.push_back(MakeBenchObject(levels.back().Get()));
    VornaEngine::GameObject* leaf = levels.back().Get();
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = VornaEngine::UI::PointerEventRecord::Make(nullptr);
    PlainSend plain;
    ::Transform* nativeLeaf = NativeObject(*leaf).GetTransform<::Transform>();
    auto measured = [&] { EventDispatch::SendUpHierarchy<ClickReceiver>(leaf, pointer.Get()); };
    auto baseline = [&] {
        ::GameObject* handled = nullptr;
        for (::Transform* t = nativeLeaf; t != nullptr && handled == nullptr; t = t->GetParent())
            if (plain.To(*t->GetGameObjectPtr(), pointer.Get()))
                handled = t->GetGameObjectPtr();
        benchmark::DoNotOptimize(handled);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    for (auto it = levels.rbegin(); it + 1 != levels.rend(); ++it)
        VornaEngine::Object::DestroyImmediate(it->Get(), false);
}
BENCHMARK(BM_SendUpTenLevels)->Unit(benchmark::kMicrosecond);
}
