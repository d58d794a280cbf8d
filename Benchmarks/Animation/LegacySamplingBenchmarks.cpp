// One frame of the legacy player: 50 Animation components, each with 3 playing states
// blending 60 curves (position, rotation and scale of 20 children), through UpdateAnimation
// and its sample, against a hand-written loop that evaluates the same curves with
// EvaluateClamp, blends them by the same weights, writes the transforms with the no-notify
// setters and then tells each bone once that it changed (it once left that out, which the sample
// must do). Counters: "speedup" (baseline time / frame time), the bound curves of
// one component and "liveAllocationsPerFrame", the change of the live allocation count over
// the measured frames divided by their number (expected 0 once warm).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/LiveAllocationCount.h"
#include "Benchmarks/Animation/AnimationBenchClasses.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
constexpr int kBenchComponents = 50;
constexpr int kBenchStates = 3;
constexpr int kBenchChildren = 20;

void BringUpLegacyAnimationBench()
{
    static const bool s_Ready = [] {
        InvokeAnimationBenchClassRegistrations();
        StartRegisteredClassesForTests();
        CreateAnimationBindingCache();
        InstallTimeManagerForTests(false);
        return true;
    }();
    (void)s_Ready;
}

// A looping clip over [0, 1] moving, turning and scaling every child by its own amounts.
AnimationClip* MakeBenchClip(int variant)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(("Clip" + std::to_string(variant)).c_str());
    clip->m_Legacy = true;
    clip->m_WrapMode = AnimationState::kWrapLoop;
    for (int c = 0; c < kBenchChildren; ++c)
    {
        const std::string path = "Bone" + std::to_string(c);
        const float amount = 0.1f * float(variant + 1) + 0.01f * float(c);
        Vector3Curve& position = clip->m_PositionCurves.emplace_back();
        position.path = path;
        QuaternionCurve& rotation = clip->m_RotationCurves.emplace_back();
        rotation.path = path;
        Vector3Curve& scale = clip->m_ScaleCurves.emplace_back();
        scale.path = path;
        for (int k = 0; k <= 4; ++k)
        {
            const float t = 0.25f * float(k);
            position.curve.AddKey(KeyframeTpl<Vector3f>(t, Vector3f(amount * t, amount, -t)));
            rotation.curve.AddKey(KeyframeTpl<Quaternionf>(t, Normalize(Quaternionf(0.0f, amount * t, 0.0f, 1.0f))));
            scale.curve.AddKey(KeyframeTpl<Vector3f>(t, Vector3f(1.0f + amount * t, 1.0f, 1.0f)));
        }
    }
    clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return clip;
}

struct BenchRig
{
    std::vector<Animation*> animations;
    std::vector<std::vector<Transform*>> bones;
    std::vector<AnimationClip*> clips;
    std::vector<GameObject*> objects;
    float weights[kBenchStates] = {1.0f, 0.6f, 0.3f};

    BenchRig()
    {
        for (int s = 0; s < kBenchStates; ++s)
            clips.push_back(MakeBenchClip(s));
        for (int a = 0; a < kBenchComponents; ++a)
        {
            GameObject* root = CreateGameObject("Rider");
            objects.push_back(root);
            std::vector<Transform*> children;
            for (int c = 0; c < kBenchChildren; ++c)
            {
                GameObject* child = CreateGameObject(("Bone" + std::to_string(c)).c_str());
                child->QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>(), false);
                children.push_back(child->QueryComponent<Transform>());
            }
            bones.push_back(children);
            auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            animation->SetPlayAutomatically(false);
            for (AnimationClip* clip : clips)
                animation->AddClip(clip);
            root->AddComponentEntry(*animation);
            for (int s = 0; s < kBenchStates; ++s)
            {
                AnimationState* state = animation->GetState(clips[size_t(s)]->GetName());
                state->SetEnabled(true);
                state->SetWeight(weights[s]);
                state->SetLayer(s == 0 ? 1 : 0);
            }
            animations.push_back(animation);
        }
    }

    ~BenchRig()
    {
        for (GameObject* object : objects)
            DestroyObjectHighLevel(object);
        for (AnimationClip* clip : clips)
            DestroyObjectHighLevel(clip);
    }
};

void BM_LegacyAnimationFrame(benchmark::State& state)
{
    BringUpLegacyAnimationBench();
    BenchRig rig;
    double now = 0.0;
    auto measured = [&] {
        now += 1.0 / 60.0;
        for (Animation* animation : rig.animations)
            animation->UpdateAnimation(now);
    };
    // The same work by hand: layer 1 takes weight 1 and the layer-0 states get nothing left, so
    // only the first state's curves are evaluated, as the sampler skips a state of no weight.
    double handTime = 0.0;
    auto baseline = [&] {
        handTime += 1.0 / 60.0;
        const float t = float(handTime - double(int64_t(handTime)));
        for (size_t a = 0; a < rig.animations.size(); ++a)
            for (int c = 0; c < kBenchChildren; ++c)
            {
                Vector3f position(0, 0, 0);
                Vector3f scale(0, 0, 0);
                Quaternionf rotation(0, 0, 0, 0);
                const float blend[kBenchStates] = {1.0f, 0.0f, 0.0f};
                for (int s = 0; s < kBenchStates; ++s)
                {
                    if (blend[s] == 0.0f)
                        continue;
                    const AnimationClip& clip = *rig.clips[size_t(s)];
                    position += clip.m_PositionCurves[size_t(c)].curve.EvaluateClamp(t) * blend[s];
                    scale += clip.m_ScaleCurves[size_t(c)].curve.EvaluateClamp(t) * blend[s];
                    const Quaternionf q = clip.m_RotationCurves[size_t(c)].curve.EvaluateClamp(t) * blend[s];
                    rotation = Quaternionf(rotation.x + q.x, rotation.y + q.y, rotation.z + q.z, rotation.w + q.w);
                }
                Transform& bone = *rig.bones[a][size_t(c)];
                bone.SetLocalPositionNoNotify(position);
                bone.SetLocalRotationNoNotify(Normalize(rotation));
                bone.SetLocalScaleNoNotify(scale);
            }
        // The bones are told once that they moved, turned and scaled, as the sample tells them.
        for (const std::vector<Transform*>& bones : rig.bones)
            for (Transform* bone : bones)
                bone->SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
    };
    measured();
    const int64_t before = LiveAllocationCount();
    int64_t frames = 0;
    for (auto _ : state)
    {
        measured();
        ++frames;
    }
    state.counters["boundCurvesPerComponent"] = double(rig.animations.front()->GetBoundCurves().size());
    state.counters["liveAllocationsPerFrame"] = double(LiveAllocationCount() - before) / double(frames > 0 ? frames : 1);
    ReportSpeedup(state, measured, baseline, 50);
}
BENCHMARK(BM_LegacyAnimationFrame)->Unit(benchmark::kMillisecond);
}
