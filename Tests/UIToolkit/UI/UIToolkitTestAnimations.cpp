#include "Tests/UIToolkit/UI/UIToolkitTestAnimations.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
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
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
    m_Clips.clear();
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
