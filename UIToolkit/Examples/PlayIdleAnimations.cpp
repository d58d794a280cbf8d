#include "UIToolkit/Examples/PlayIdleAnimations.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Time.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

using Managed::Ref;
using VornaEngine::Object;

namespace
{
constexpr const char* kIdleClipName = "idle";
}

void PlayIdleAnimations::Start()
{
    animation = GetComponentInChildren<VornaEngine::Animation>(false);
    if (!Object::OperatorBool(animation.Get()))
    {
        const core::string path = System::String::ToUTF8(XeloTools::GetHierarchy(GetGameObject().Get()).Get());
        VornaEngine::Debug::LogWarningMessage(System::String::New("PlayIdleAnimations: no animation found on " + path).Get());
        Object::DestroyWithoutDelay(this);
        return;
    }
    breaks = Managed::New<StateList>();
    const core::string idleName = kIdleClipName;
    for (int32_t i = 0; i < animation->GetStateCount(); ++i)
    {
        Ref<VornaEngine::AnimationState> state = animation->GetStateAtIndex(i);
        const core::string name = System::String::ToUTF8(state->GetName().Get());
        if (name == idleName)
        {
            state->SetLayer(0);
            idle = state;
            animation->PlayNamed(state->GetName().Get());
        }
        else if (name.compare(0, idleName.size(), idleName) == 0)
        {
            state->SetLayer(1);
            breaks->Add(state);
        }
    }
    if (breaks->GetCount() == 0)
        Object::DestroyWithoutDelay(this);
}

void PlayIdleAnimations::Update()
{
    const float now = VornaEngine::Time::GetTime();
    if (nextBreak >= now || !breaks || breaks->GetCount() == 0)
        return;
    const int32_t count = breaks->GetCount();
    Ref<VornaEngine::AnimationState> chosen;
    if (count == 1)
    {
        chosen = (*breaks)[0];
        nextBreak = now + chosen->GetLength() + VornaEngine::Random::Range(5.0f, 15.0f);
    }
    else
    {
        int32_t index = VornaEngine::Random::RangeInt(0, count - 1);
        if (index == lastBreak)
            index = index + 1 < count ? index + 1 : 0;
        lastBreak = index;
        chosen = (*breaks)[index];
        nextBreak = now + chosen->GetLength() + VornaEngine::Random::Range(2.0f, 8.0f);
    }
    animation->CrossFadeNamedWithLength(chosen->GetName().Get(), 0.3f);
}

VORNA_CLASS_BEGIN(PlayIdleAnimations, "", "PlayIdleAnimations", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Play Idle Animations");
    VORNA_FIELD(animation).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(idle).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(breaks).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(nextBreak).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lastBreak).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
