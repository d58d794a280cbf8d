/*
 * Puts legacy animations and animators with code-made clips on test objects, and keeps the clips,
 * controllers and time manager they need until Close. Open installs the time manager; Add and
 * AddAnimator then record each clip and controller they make, and Close destroys the controllers,
 * the clips and the manager in that order.
 */
#include "Tests/UIToolkit/UI/UIToolkitTestAnimations.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/Runtime/Animation/LegacyTestClip.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

void UIToolkitTestAnimations::Open()
{
    m_Time = InstallTimeManagerForTests(false);
}

void UIToolkitTestAnimations::Close()
{
    // Controllers are kept by instance ID, so one that is already gone looks up as null and is
    // skipped. They go before the clips they were made with.
    for (int32_t id : m_Controllers)
        if (Object* controller = Object::IDToPointer(id))
            DestroyObjectHighLevel(controller);
    m_Controllers.clear();
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
    m_Clips.clear();
    // The context's slot is emptied first, so nothing can reach the manager through it while it is
    // being deleted.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    m_Time->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Time);
    m_Time = nullptr;
}

Managed::Ref<VornaEngine::Animation> UIToolkitTestAnimations::Add(VornaEngine::GameObject* gameObject,
                                                                 std::initializer_list<std::pair<const char*, float>> clips)
{
    Managed::Ref<VornaEngine::Animation> animation = gameObject->AddComponentOfType<VornaEngine::Animation>();
    auto* native = static_cast<::Animation*>(animation->GetCachedPtr());
    native->SetPlayAutomatically(false);
    // m_Clips is shared by all the animations of a test, so this call's first clip is found by
    // position: with 3 clips already held, first is 3 and the size equals 4 just once, after the
    // first clip is pushed. That clip becomes the default. An empty list sets none.
    const size_t first = m_Clips.size();
    for (const auto& [clipName, length] : clips)
    {
        AnimationClip& clip = MakeLegacyTestClip(clipName, length);
        m_Clips.push_back(&clip);
        native->AddClip(&clip);
        if (m_Clips.size() == first + 1)
            native->SetClip(&clip);
    }
    return animation;
}

Managed::Ref<VornaEngine::Animator> UIToolkitTestAnimations::AddAnimator(VornaEngine::GameObject* gameObject, std::initializer_list<const char*> states)
{
    // One clip serves all the states, so they differ in name and not in motion.
    AnimationClip& clip = MakeSlideClip("State");
    m_Clips.push_back(&clip);
    Kinetra::ControllerDescription description;
    Kinetra::LayerDescription layer;
    // Index into stateMachines, which gets its single entry below.
    layer.stateMachine = 0;
    description.layers = {layer};
    std::vector<Kinetra::StateDescription> list;
    for (const char* state : states)
        list.push_back(ClipState(state, 0, false));
    description.stateMachines = {Machine(list)};
    TestAnimatorController& controller = TestAnimatorController::Make(description, {&clip});
    // The controller is recorded for Close; the animator only refers to it.
    m_Controllers.push_back(controller.GetInstanceID());
    auto& native = *static_cast<::GameObject*>(gameObject->GetCachedPtr());
    auto* animator = static_cast<::Animator*>(AddComponentByClassID(native, ::Animator::kClassID));
    animator->SetRuntimeAnimatorController(&controller);
    return static_cast<VornaEngine::Animator*>(GetOrCreateScriptingWrapper(animator));
}

float UIToolkitTestAnimations::StateTime(VornaEngine::Animator& animator)
{
    return animator.GetCurrentAnimatorStateInfo(0).GetNormalizedTime();
}
