// VornaEngine.Animator: the state-machine animation component as scripts see it. The state-name
// hash works everywhere; the other members reach the Animator's engine side, and raise the
// missing-method exception while the engine has none.
#pragma once

#include <cstdint>
#include <limits>

#include "ScriptingAPI/Animation/AnimatorInfo.h"
#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
class Animator : public Behaviour
{
    VORNA_CLASS(Animator, Behaviour)
public:
    // The documented defaults of the play members: any layer, the state's own time.
    static constexpr int32_t kAnyLayer = -1;
    static constexpr float kCurrentTime = -std::numeric_limits<float>::infinity();

    void SetTriggerByName(System::String* name);
    void ResetTriggerByName(System::String* name);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer);
    // A null or empty name plays the state hash 0.
    void PlayByStateName(System::String* stateName, int32_t layer, float normalizedTime);
    void Play(int32_t stateNameHash, int32_t layer, float normalizedTime);
    // 0 for null and for the empty text.
    static int32_t StringToHash(System::String* name);
    Managed::Ref<Object> GetRuntimeAnimatorController();
    void Update(float deltaTime);
};
}
