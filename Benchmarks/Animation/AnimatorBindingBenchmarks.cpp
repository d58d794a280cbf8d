// An animator's bindings: rebinding a set of 50 generic clips (the set's layout plus the
// hierarchy bindings of 60 transforms) against a plain rebind in standard containers (each
// distinct key given a slot in a hash map and each clip's curves mapped to their slots, the
// hierarchy walked with running path hashes into a hash map, each transform key bound to its
// transform with the transform's value as default; it must bind as many keys as the set; the
// baseline had only inserted the keys into a hash set, leaving out the clips' layout and the
// hierarchy), and writing 60 transforms' positions, rotations and scales back
// against calling the no-notify setters in a plain loop. Counters: "speedup" (baseline time /
// measured time).
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Animation/AnimationBenchClasses.h"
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
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
constexpr int kBindingBenchClips = 50;
constexpr int kBindingBenchBones = 60;

void BringUpAnimatorBindingBench()
{
    // The initializer of a function-local static runs once per process, so both benchmarks can
    // call this while the classes are registered and started a single time.
    static const bool s_Ready = [] {
        InvokeAnimationBenchClassRegistrations();
        StartRegisteredClassesForTests();
        CreateAnimationBindingCache();
        return true;
    }();
    (void)s_Ready;
}

// A flat hierarchy of 60 bones below one root, and 50 clips that each animate the position and
// rotation of every bone: 120 curves a clip, 6000 over the set. The avatar is made and freed
// through `allocator`, which as a member outlives the destructor's body.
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
            // The bone's name has to equal the path written into the curves below ("Bone7" for
            // both), since keys are matched to transforms by path.
            GameObject* bone = CreateGameObject(("Bone" + std::to_string(b)).c_str());
            bone->QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>(), false);
            bones.push_back(bone->QueryComponent<Transform>());
        }
        for (int c = 0; c < kBindingBenchClips; ++c)
        {
            auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            for (int b = 0; b < kBindingBenchBones; ++b)
            {
                // Differs between the bones of a clip and between the clips of a bone: clip 0
                // moves bone 0 by 0.01, clip 49 moves bone 59 by 0.5 + 0.059 = 0.559.
                const float amount = 0.01f * float(c + 1) + 0.001f * float(b);
                Vector3Curve& position = clip->m_PositionCurves.emplace_back();
                position.path = "Bone" + std::to_string(b);
                position.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
                position.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(amount, 1, 0)));
                QuaternionCurve& rotation = clip->m_RotationCurves.emplace_back();
                rotation.path = position.path;
                rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
                // (0, amount, 0, 1) is longer than 1 for a nonzero amount, so it is normalized to
                // be a rotation.
                rotation.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Normalize(Quaternionf(0, amount, 0, 1))));
            }
            // Baked after the loop has added all the curves; a curve added later would not be in
            // the baked clip.
            BakeGenericMuscleClip(*clip);
            clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
            clips.push_back(clip);
        }
        // An avatar constant without skeleton or poses: CreateGenericBindings takes an avatar by
        // reference, and this rig has no skeleton to describe.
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
    // Leaves out classID and script. Equal keys still hash alike, as the map requires; keys
    // differing just in those two fields share a hash and are told apart by KeyEqual.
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
    uint64_t measuredBound = 0;
    auto measured = [&] {
        Kinetra::AnimationSetBindings* set = Kinetra::CreateAnimationSetBindings(clips.data(), uint32_t(clips.size()), rig.allocator);
        Kinetra::AnimatorGenericBindings* bindings = Kinetra::CreateGenericBindings(*set, rig.RootTransform(), *rig.avatar, nullptr, true, rig.allocator);
        // Reset on each run so that it holds the count of one rebind, not a sum over the
        // iterations. Bindings without a target are left out, as in the baseline's count.
        measuredBound = 0;
        for (uint64_t i = 0; i < bindings->m_TransformBindingCount; ++i)
            measuredBound += bindings->m_TransformBindings[i].targetObject != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(bindings->m_TransformBindingCount);
        // The bindings were created from the set, so they are destroyed before it.
        Kinetra::DestroyGenericBindings(bindings, rig.allocator);
        Kinetra::DestroyAnimationSetBindings(set, rig.allocator);
    };
    uint64_t plainBound = 0;
    auto baseline = [&] {
        // The layout: each distinct key a slot, in the order first met; each clip's curves their slots.
        std::unordered_map<GenericBinding, uint32_t, KeyHash, KeyEqual> slots;
        // Points into the clips' own binding arrays, which stay unchanged during the run. The
        // position of a key here is its slot number.
        std::vector<const GenericBinding*> keys;
        std::vector<std::vector<uint32_t>> clipSlots(clips.size());
        for (size_t c = 0; c < clips.size(); ++c)
            for (const AnimationClipBinding& key : clips[c]->m_GenericBindings)
            {
                // The size is read before the key is appended, so a new key gets the next free
                // slot. For a known key emplace changes nothing and returns the old entry: a
                // second clip with the same keys maps its curves to the slots the first one was
                // given.
                const auto [slot, added] = slots.emplace(key, uint32_t(keys.size()));
                if (added)
                    keys.push_back(&key);
                clipSlots[c].push_back(slot->second);
            }
        // The hierarchy by path hash ("a/b" below the root).
        std::unordered_map<uint32_t, Transform*> byPath;
        // Depth first with an explicit stack. Each entry carries the unfinished hash of its path,
        // so a child continues from its parent's hash instead of hashing the whole path again.
        std::vector<std::pair<Transform*, uint32_t>> pending{{&rig.RootTransform(), CRC32Begin()}};
        while (!pending.empty())
        {
            // Copied out by value: a reference into the vector would dangle after the pop_back.
            const auto [transform, running] = pending.back();
            pending.pop_back();
            byPath.emplace(CRC32Finish(running), transform);
            for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
            {
                Transform& child = transform->GetChild(i);
                const char* name = child.GetName();
                // The separator is added once something has been hashed. A child of the root thus
                // gets the hash of "Bone3", not "/Bone3", and a child of that one would get
                // "Bone3/x".
                const uint32_t separated = running != CRC32Begin() ? CRC32Update(running, "/", 1) : running;
                pending.push_back({&child, CRC32Update(separated, name, std::strlen(name))});
            }
        }
        // Each transform key bound, its transform's value its default.
        std::vector<Transform*> targets;
        std::vector<Vector4f> defaults;
        for (const GenericBinding* key : keys)
        {
            // The measured count covers transform bindings, so keys of other classes must not
            // enter this one.
            if (key->classID != Transform::kClassID)
                continue;
            const auto found = byPath.find(key->path);
            Transform* target = found != byPath.end() ? found->second : nullptr;
            // Pushed even when null, so `targets` has one entry per transform key, while
            // `defaults` gets one per key whose transform was found. That makes the size of
            // `defaults` the number to compare with measuredBound.
            targets.push_back(target);
            if (target == nullptr)
                continue;
            if (key->attribute == kBindTransformRotation)
            {
                const Quaternionf q = target->GetLocalRotation();
                defaults.emplace_back(q.x, q.y, q.z, q.w);
            }
            else
            {
                // Rotation was handled above and scale is tested here; any other attribute is read
                // as a position. The fourth component is padding.
                const Vector3f v = key->attribute == kBindTransformScale ? target->GetLocalScale() : target->GetLocalPosition();
                defaults.emplace_back(v.x, v.y, v.z, 0.0f);
            }
        }
        plainBound = defaults.size();
        benchmark::DoNotOptimize(clipSlots.data());
        benchmark::DoNotOptimize(targets.data());
    };
    measured();
    baseline();
    // Both sides run once before timing, to show that they bind the same number of keys. Zero is
    // refused as well: two rebinds that found nothing would agree without having done the work.
    if (measuredBound == 0 || measuredBound != plainBound)
    {
        state.SkipWithError("the plain rebind binds another number of transform keys than the set");
        return;
    }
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
    // Both sides write the same stored values, so no clip is sampled. The reference points into
    // the bindings and is valid until they are destroyed.
    const Kinetra::ValueArray& values = *bindings->m_Values.m_DefaultValues;
    auto measured = [&] { Kinetra::WriteTransformBindingValues(*bindings, values, nullptr); };
    auto baseline = [&] {
        // Positions and rotations lie in separate arrays, each with its own running index.
        // Bindings in the order position, rotation, position would read position 0, rotation 0,
        // position 1.
        uint32_t position = 0, rotation = 0;
        for (uint64_t i = 0; i < set->m_TransformCount; ++i)
        {
            // Entry i of the set describes entry i of the bindings. The target is used without a
            // null test, which relies on each curve path naming an existing bone.
            Transform& bone = *static_cast<Transform*>(bindings->m_TransformBindings[i].targetObject);
            if (set->m_TransformBindings[i].channel == kBindTransformPosition)
            {
                const Kinetra::float4& p = values.m_PositionValues.Get()[position++];
                bone.SetLocalPositionNoNotify(Vector3f(p.x, p.y, p.z));
            }
            else
            {
                // The rig's clips have position and rotation curves and no others, so a channel
                // that is not a position is taken as a rotation.
                const Kinetra::float4& q = values.m_QuaternionValues.Get()[rotation++];
                bone.SetLocalRotationNoNotify(Quaternionf(q.x, q.y, q.z, q.w));
            }
        }
    };
    for (auto _ : state)
        measured();
    state.counters["transformBindings"] = double(bindings->m_TransformBindingCount);
    ReportSpeedup(state, measured, baseline, 2000);
    // Destroyed after ReportSpeedup, which is handed the two lambdas that read the bindings and
    // the set, and before the rig's allocator goes out of scope.
    Kinetra::DestroyGenericBindings(bindings, rig.allocator);
    Kinetra::DestroyAnimationSetBindings(set, rig.allocator);
}
BENCHMARK(BM_AnimatorTransformWrite);
}
