// An animator's bindings: rebinding a set of 50 generic clips (the set's layout plus the
// hierarchy bindings of 60 transforms) against inserting the same keys into a
// std::unordered_set, and writing 60 transforms' positions, rotations and scales back
// against calling the no-notify setters in a plain loop. Counters: "speedup" (baseline time /
// measured time).
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"
#include "Runtime/Animation/Animator/GenericClipBaker.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
constexpr int kBindingBenchClips = 50;
constexpr int kBindingBenchBones = 60;

void BringUpAnimatorBindingBench()
{
    static const bool s_Ready = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeAnimationClassRegistrations();
        StartRegisteredClassesForTests();
        CreateAnimationBindingCache();
        return true;
    }();
    (void)s_Ready;
}

struct BindingBenchRig
{
    GameObject* root = nullptr;
    std::vector<Transform*> bones;
    std::vector<AnimationClip*> clips;
    Kinetra::memory::KinetraAllocator allocator{kMemAnimation};
    Kinetra::AvatarConstant* avatar = nullptr;

    BindingBenchRig()
    {
        root = CreateGameObject("Rider");
        for (int b = 0; b < kBindingBenchBones; ++b)
        {
            GameObject* bone = CreateGameObject(("Bone" + std::to_string(b)).c_str());
            bone->QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>(), false);
            bones.push_back(bone->QueryComponent<Transform>());
        }
        for (int c = 0; c < kBindingBenchClips; ++c)
        {
            auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            for (int b = 0; b < kBindingBenchBones; ++b)
            {
                const float amount = 0.01f * float(c + 1) + 0.001f * float(b);
                Vector3Curve& position = clip->m_PositionCurves.emplace_back();
                position.path = "Bone" + std::to_string(b);
                position.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
                position.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(amount, 1, 0)));
                QuaternionCurve& rotation = clip->m_RotationCurves.emplace_back();
                rotation.path = position.path;
                rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
                rotation.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Normalize(Quaternionf(0, amount, 0, 1))));
            }
            BakeGenericMuscleClip(*clip);
            clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
            clips.push_back(clip);
        }
        avatar = Kinetra::NewAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, Kinetra::xform(), allocator);
    }
    ~BindingBenchRig()
    {
        Kinetra::FreeAvatarConstant(avatar, allocator);
        DestroyObjectHighLevel(root);
        for (AnimationClip* clip : clips)
            DestroyObjectHighLevel(clip);
    }
    Transform& RootTransform() { return *root->QueryComponent<Transform>(); }
};

struct KeyHash
{
    size_t operator()(const GenericBinding& key) const { return size_t(key.path) * 31u + key.attribute; }
};
struct KeyEqual
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        return a.path == b.path && a.attribute == b.attribute && a.classID == b.classID && a.script == b.script;
    }
};

void BM_AnimatorRebind(benchmark::State& state)
{
    BringUpAnimatorBindingBench();
    BindingBenchRig rig;
    std::vector<const AnimationClip*> clips(rig.clips.begin(), rig.clips.end());
    auto measured = [&] {
        Kinetra::AnimationSetBindings* set = Kinetra::CreateAnimationSetBindings(clips.data(), uint32_t(clips.size()), rig.allocator);
        Kinetra::AnimatorGenericBindings* bindings = Kinetra::CreateGenericBindings(*set, rig.RootTransform(), *rig.avatar, nullptr, true, rig.allocator);
        benchmark::DoNotOptimize(bindings->m_TransformBindingCount);
        Kinetra::DestroyGenericBindings(bindings, rig.allocator);
        Kinetra::DestroyAnimationSetBindings(set, rig.allocator);
    };
    auto baseline = [&] {
        std::unordered_set<GenericBinding, KeyHash, KeyEqual> keys;
        for (const AnimationClip* clip : clips)
            for (const AnimationClipBinding& key : clip->m_GenericBindings)
                keys.insert(key);
        benchmark::DoNotOptimize(keys.size());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(BM_AnimatorRebind)->Unit(benchmark::kMillisecond);

void BM_AnimatorTransformWrite(benchmark::State& state)
{
    BringUpAnimatorBindingBench();
    BindingBenchRig rig;
    const AnimationClip* clip = rig.clips.front();
    Kinetra::AnimationSetBindings* set = Kinetra::CreateAnimationSetBindings(&clip, 1, rig.allocator);
    Kinetra::AnimatorGenericBindings* bindings = Kinetra::CreateGenericBindings(*set, rig.RootTransform(), *rig.avatar, nullptr, false, rig.allocator);
    const Kinetra::ValueArray& values = *bindings->m_Values.m_DefaultValues;
    auto measured = [&] { Kinetra::WriteTransformBindingValues(*bindings, values, nullptr); };
    auto baseline = [&] {
        uint32_t position = 0, rotation = 0;
        for (uint64_t i = 0; i < set->m_TransformCount; ++i)
        {
            Transform& bone = *static_cast<Transform*>(bindings->m_TransformBindings[i].targetObject);
            if (set->m_TransformBindings[i].channel == kBindTransformPosition)
            {
                const Kinetra::float4& p = values.m_PositionValues.Get()[position++];
                bone.SetLocalPositionNoNotify(Vector3f(p.x, p.y, p.z));
            }
            else
            {
                const Kinetra::float4& q = values.m_QuaternionValues.Get()[rotation++];
                bone.SetLocalRotationNoNotify(Quaternionf(q.x, q.y, q.z, q.w));
            }
        }
    };
    for (auto _ : state)
        measured();
    state.counters["transformBindings"] = double(bindings->m_TransformBindingCount);
    ReportSpeedup(state, measured, baseline, 2000);
    Kinetra::DestroyGenericBindings(bindings, rig.allocator);
    Kinetra::DestroyAnimationSetBindings(set, rig.allocator);
}
BENCHMARK(BM_AnimatorTransformWrite);
}
