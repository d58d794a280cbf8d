// A legacy clip on a particle system's object reaches the module through the animation
// module's binding cache and the particle binding registered with it.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

TEST(ParticleClipAnimation, ALegacyClipAnimatesTheStartSizeThroughTheBindingCache)
{
    // The animation module's start-up, which the particle class start-up registers with.
    IAnimation* previous = GetKinetraAnimationModule();
    // The module in place before is remembered in previous and put back at the end, so other tests
    // find the process as it was.
    auto* module = VORNA_NEW(KinetraAnimation, kMemAnimation)();
    SetKinetraAnimationModule(module);
    CreateAnimationBindingCache();
    // Dropped and registered again now that the new module and cache exist, because the binding
    // belongs to the module it was registered with.
    ParticleSystemPropertyBinding::Unregister();
    ParticleSystemPropertyBinding::Register();
    TimeManager* time = InstallTimeManagerForTests(false);
    ASSERT_NE(nullptr, time);

    ParticleSystem& system = MakeParticleSystem("animated");
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(nullptr, clip);
    clip->SetName("Grow");
    clip->m_Legacy = true;
    FloatCurve& record = clip->m_FloatCurves.emplace_back();
    record.path = "";
    record.classID = ParticleSystem::kClassID;
    record.attribute = "InitialModule.startSize.scalar";
    // With keys of 1 at time 0 and 3 at time 1, the sample at 0.5 must give 2.
    record.curve.AddKey(Keyframe(0.0f, 1.0f));
    record.curve.AddKey(Keyframe(1.0f, 3.0f));
    clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);

    auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    animation->SetPlayAutomatically(false);
    animation->SetClip(clip);
    animation->AddClip(clip);
    system.GetGameObject().AddComponentEntry(*animation);
    AnimationState* state = animation->GetState("Grow");
    ASSERT_NE(nullptr, state);
    // Automatic play is off, so the state is enabled, weighted and placed in time by hand; Sample
    // then applies it without a frame having to pass.
    state->SetEnabled(true);
    state->SetWeight(1.0f);
    state->SetTime(0.5);
    animation->Sample();
    const MinMaxCurve& size = system.GetInitialModule().m_StartSize;
    EXPECT_NEAR(2.0f, size.GetScalar(), 1e-4f);
    // The caches were rebuilt with the new scalar.
    EXPECT_NEAR(2.0f, size.Evaluate(0.0f, 0.5f), 1e-4f);

    DestroySystem(system);
    Object::DeleteLocked(clip);
    // The slot is cleared before the object is deleted, so the context never points at a dead time
    // manager.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    Object::DeleteLocked(time);
    // The binding and the cache go while the test's module is still installed. The last Register
    // runs after the earlier module is back, which leaves the binding attached to that one for
    // later tests.
    ParticleSystemPropertyBinding::Unregister();
    DestroyAnimationBindingCache();
    SetKinetraAnimationModule(previous);
    VORNA_DELETE(module, kMemAnimation);
    ParticleSystemPropertyBinding::Register();
}
