// The Animator's staged batch: both phases (the controller stage, then the pose stage) for 1,
// 16, 124, 125 and 500 generic animators of two layers on 1, 2 and 8 workers, against the same
// batch with its job stages run inline on one thread; and the skinning-pose job for 60 bones of
// an animator without a pose of the frame, against a plain loop doing the job's work: the
// default pose's node matrices from the root down, each bone made relative to the root's
// position and rotation and multiplied by its bind pose (the baseline had multiplied
// precomputed globals by the bind poses only, leaving out the pose). Both must give the same
// matrices. Counter: "speedup" (baseline time / measured time).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Animation/AnimationBenchClasses.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
constexpr int kSkinningBones = 60;

void BringUpAnimatorBench()
{
    static const bool s_Ready = [] {
        InvokeAnimationBenchClassRegistrations();
        InvokeDirectorClassRegistrations();
        TestAnimatorController::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        CreateAnimationBindingCache();
        InstallTimeManagerForTests(false);
        return true;
    }();
    (void)s_Ready;
}

// Animators of two layers, each playing a clip that slides the animator's child "A".
struct AnimatorBenchRig
{
    std::vector<GameObject*> objects;
    std::vector<Animator*> animators;
    AnimationClip* clips[2] = {};
    TestAnimatorController* controller = nullptr;

    explicit AnimatorBenchRig(int count)
    {
        clips[0] = &MakeSlideClip("Slide", 1.0f);
        clips[1] = &MakeSlideClip("Slow", 2.0f);
        Kinetra::ControllerDescription description;
        Kinetra::LayerDescription base;
        base.stateMachine = 0;
        Kinetra::LayerDescription over;
        over.stateMachine = 1;
        over.defaultWeight = 0.5f;
        description.layers = {base, over};
        description.stateMachines = {Machine({ClipState("A", 0)}), Machine({ClipState("B", 1)})};
        controller = &TestAnimatorController::Make(description, {clips[0], clips[1]});
        for (int i = 0; i < count; ++i)
        {
            GameObject* object = CreateGameObject("Animated");
            objects.push_back(object);
            GameObject* child = CreateGameObject("A");
            child->QueryComponent<Transform>()->SetParent(object->QueryComponent<Transform>(), false);
            auto* animator = static_cast<Animator*>(AddComponentByClassID(*object, Animator::kClassID));
            animator->SetRuntimeAnimatorController(controller);
            animators.push_back(animator);
        }
        GetDirectorManager()->ProcessPendingChanges();
    }
    ~AnimatorBenchRig()
    {
        for (GameObject* object : objects)
            DestroyObjectHighLevel(object);
        GetDirectorManager()->ProcessPendingChanges();
        DestroyObjectHighLevel(controller);
        for (AnimationClip* clip : clips)
            DestroyObjectHighLevel(clip);
    }

    // One frame: the graphs' clocks a 60th on, then the controller and pose stages.
    void Frame()
    {
        ++frame;
        for (Animator* animator : animators)
        {
            DirectorFrameData& data = animator->GetGraph()->m_FrameData;
            data.previousTime = data.time;
            data.time += 1.0 / 60.0;
            data.frameID = frame;
        }
        DirectorManager& director = *GetDirectorManager();
        director.ProcessStage(3);
        director.ProcessStage(4);
    }

    uint32_t frame = 0;
};

void BM_AnimatorUpdateBatch(benchmark::State& state)
{
    BringUpAnimatorBench();
    const int repetitions = state.range(1) >= 124 ? 20 : 200;
    AnimatorBenchRig rig(int(state.range(1)));
    double measuredSeconds = 0.0;
    {
        BenchJobQueue jobs(int32_t(state.range(0)));
        for (auto _ : state)
            rig.Frame();
        rig.Frame();
        measuredSeconds = SecondsFor([&] { rig.Frame(); }, repetitions);
    }
    // Without a job system the batch runs its job stages inline on this thread.
    const bool restore = IsMainJobSystemCreated();
    if (restore)
        DestroyMainJobSystem();
    rig.Frame();
    const double inlineSeconds = SecondsFor([&] { rig.Frame(); }, repetitions);
    if (restore)
        CreateMainJobSystem();
    state.counters["speedup"] = inlineSeconds / measuredSeconds;
}
BENCHMARK(BM_AnimatorUpdateBatch)
    ->ArgsProduct({{1, 2, 8}, {1, 16, 124, 125, 500}})
    ->ArgNames({"workers", "animators"})
    ->Unit(benchmark::kMicrosecond);

// An optimized animator over a chain of 61 nodes (the root and 60 bones), one unit apart and
// each turned a little about z; the plain copy of the skeleton and its default pose is the
// baseline's.
struct SkinningBenchRig
{
    static constexpr int kNodes = kSkinningBones + 1;
    GameObject* object = nullptr;
    Avatar* avatar = nullptr;
    Animator* animator = nullptr;
    uint16_t bones[kSkinningBones];
    Matrix4x4f bindPoses[kSkinningBones];
    Matrix4x4f output[kSkinningBones];
    int32_t parents[kNodes];
    Kinetra::xform locals[kNodes];
    Matrix4x4f globals[kNodes];
    Matrix4x4f plainOutput[kSkinningBones];

    SkinningBenchRig()
    {
        using namespace Kinetra;
        memory::ChainedAllocator memory;
        Skeleton* skeleton = NewSkeleton(kNodes, 0, memory);
        SkeletonPose* pose = NewPose(*skeleton, memory);
        uint32_t* names = NewBlobElements<uint32_t>(memory, kNodes);
        for (uint32_t i = 0; i < kNodes; ++i)
        {
            skeleton->m_ID.Get()[i] = i;
            skeleton->m_Node.Get()[i].m_ParentId = int32_t(i) - 1;
            pose->m_X.Get()[i] = xform();
            pose->m_X.Get()[i].t = float3(i == 0 ? 0.0f : 1.0f, 0.0f, 0.0f);
            pose->m_X.Get()[i].q = float4(0.0f, 0.0f, std::sin(0.05f), std::cos(0.05f));
            names[i] = i;
            parents[i] = int32_t(i) - 1;
            locals[i] = pose->m_X.Get()[i];
        }
        // The animator stands at the origin: the root node is its placement.
        locals[0] = xform();
        AvatarConstant* constant = NewAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, xform(), memory);
        constant->m_SkeletonNameIDArray.Set(names);
        constant->m_SkeletonNameIDCount = kNodes;
        avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        avatar->SetConstant(*constant, {});
        avatar->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        object = CreateGameObject("Optimized");
        animator = static_cast<Animator*>(AddComponentByClassID(*object, Animator::kClassID));
        animator->SetHasTransformHierarchy(false);
        animator->SetAvatar(avatar);
        for (int i = 0; i < kSkinningBones; ++i)
        {
            bones[i] = uint16_t(i + 1);
            bindPoses[i].SetTRS(Vector3f(-float(i + 1), 0.5f, 0.0f), Quaternionf(0.0f, std::sin(0.1f), 0.0f, std::cos(0.1f)), Vector3f(1.0f, 1.0f, 1.0f));
        }
    }
    ~SkinningBenchRig()
    {
        DestroyObjectHighLevel(object);
        DestroyObjectHighLevel(avatar);
    }
};

void BM_AnimatorSkinningPoseJob(benchmark::State& state)
{
    BringUpAnimatorBench();
    SkinningBenchRig rig;
    auto measured = [&] {
        auto* data = static_cast<AnimatorSkinningJobData*>(VORNA_MALLOC(kMemTempJobAlloc, sizeof(AnimatorSkinningJobData)));
        *data = AnimatorSkinningJobData{rig.animator, rig.bones, 0, kSkinningBones, rig.bindPoses, nullptr, false, rig.output};
        AnimatorSkinningPoseJob(data);
        benchmark::DoNotOptimize(rig.output[kSkinningBones - 1]);
    };
    auto baseline = [&] {
        for (int i = 0; i < SkinningBenchRig::kNodes; ++i)
        {
            const Kinetra::xform& x = rig.locals[i];
            Matrix4x4f local;
            local.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z));
            if (rig.parents[i] < 0)
                rig.globals[i] = local;
            else
                MultiplyMatrices3x4(rig.globals[rig.parents[i]], local, rig.globals[i]);
        }
        // Relative to the root bone (node 0): its position taken off, its rotation undone.
        const Kinetra::float4& q = rig.locals[0].q;
        Matrix4x4f inverseRotation;
        inverseRotation.SetTR(Vector3f(0, 0, 0), Quaternionf(-q.x, -q.y, -q.z, q.w));
        const Vector3f rootTranslation = rig.globals[0].GetPosition();
        for (int i = 0; i < kSkinningBones; ++i)
        {
            Matrix4x4f bone = rig.globals[rig.bones[i]];
            bone.Get(0, 3) -= rootTranslation.x;
            bone.Get(1, 3) -= rootTranslation.y;
            bone.Get(2, 3) -= rootTranslation.z;
            Matrix4x4f relative;
            MultiplyMatrices3x4(inverseRotation, bone, relative);
            MultiplyMatrices3x4(relative, rig.bindPoses[i], rig.plainOutput[i]);
        }
        benchmark::DoNotOptimize(rig.plainOutput[kSkinningBones - 1]);
    };
    measured();
    baseline();
    for (int i = 0; i < kSkinningBones; ++i)
        for (int k = 0; k < 16; ++k)
            if (std::fabs(rig.output[i].m_Data[k] - rig.plainOutput[i].m_Data[k]) > 1e-3f)
            {
                state.SkipWithError("the job's bone matrices differ from the plain loop's");
                return;
            }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_AnimatorSkinningPoseJob)->Unit(benchmark::kMicrosecond);
}
