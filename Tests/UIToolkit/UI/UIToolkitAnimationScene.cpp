/*
 * Gives UI tests a time manager and objects that carry legacy animation clips. SetUp installs the
 * manager, MakeAnimated records each clip it creates, and TearDown destroys the recorded clips and
 * the manager.
 */
#include "Tests/UIToolkit/UI/UIToolkitAnimationScene.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/Runtime/Animation/LegacyTestClip.h"

void UIToolkitAnimationScene::SetUp()
{
    m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Time->Reset();
    m_Time->AwakeFromLoad(kAwakeFromLoadDefault);
    SetManagerInContext(kTimeManagerSlot, m_Time);
}

void UIToolkitAnimationScene::TearDown()
{
    // The scene goes first, so its animations are not left holding destroyed clips.
    UIToolkitScene::TearDown();
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
    m_Clips.clear();
    // The slot is emptied before the manager is deleted, so the context never points at freed
    // memory.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    m_Time->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Time);
}

Managed::Ref<VornaEngine::Animation> UIToolkitAnimationScene::MakeAnimated(const char* name,
                                                                         std::initializer_list<std::pair<const char*, float>> clips)
{
    Managed::Ref<VornaEngine::Animation> animation = MakeObject(name)->AddComponentOfType<VornaEngine::Animation>();
    auto* native = static_cast<::Animation*>(animation->GetCachedPtr());
    // Clips must not start by themselves; a test decides when one plays.
    native->SetPlayAutomatically(false);
    for (const auto& [clipName, length] : clips)
    {
        AnimationClip& clip = MakeLegacyTestClip(clipName, length);
        m_Clips.push_back(&clip);
        native->AddClip(&clip);
    }
    return animation;
}
