// PlayIdleAnimations: loops the "idle" clip of the animation on its object (or below it) and
// now and then cross-fades in one of the clips whose names start with "idle", never the same
// break twice in a row.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class PlayIdleAnimations : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PlayIdleAnimations, VornaEngine::GameBehaviour)
public:
    using StateList = System::Collections::Generic::List<Managed::Ref<VornaEngine::AnimationState>>;

    void Start();
    void Update();

    Managed::Ref<VornaEngine::Animation> animation;
    Managed::Ref<VornaEngine::AnimationState> idle;
    Managed::Ref<StateList> breaks;
    float nextBreak = 0.0f;
    int32_t lastBreak = 0;
};
