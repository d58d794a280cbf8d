// Engine side of VornaEngine.Animator's internal calls: play a state by hash, the state-name
// hash, triggers by name, the current state of a layer, the controller, and the update by hand.
// A null or destroyed animator raises the null-reference exception before any of them runs.
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/ScriptBindings/AnimationBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/CRC32.h"

namespace AnimatorBindings
{
// CRC-32 of the UTF-8 text; 0 for null and for the empty text.
int32_t StringToHash(ScriptingStringPtr name)
{
    if (name == nullptr)
        return 0;
    const core::string text = ICallString::ToUTF8(name);
    return text.empty() ? 0 : static_cast<int32_t>(ComputeCRC32(text.data(), text.size()));
}

AnimatorStateInfo GetCurrentAnimatorStateInfo(ScriptingObjectPtr self, int32_t layer)
{
    AnimatorStateInfo info;
    GetNativeObjectOrThrow<Animator>(self)->GetCurrentStateInfo(layer, info);
    return info;
}

void Play(ScriptingObjectPtr self, int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    GetNativeObjectOrThrow<Animator>(self)->PlayState(layer, uint32_t(stateNameHash), normalizedTime);
}

ScriptingObjectPtr get_runtimeAnimatorController(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(GetNativeObjectOrThrow<Animator>(self)->GetRuntimeAnimatorController());
}

// A code other than 1 has no visible effect.
void SetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator* animator = GetNativeObjectOrThrow<Animator>(self);
    animator->SetTrigger(uint32_t(StringToHash(name)));
}

void ResetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator* animator = GetNativeObjectOrThrow<Animator>(self);
    animator->ResetTrigger(uint32_t(StringToHash(name)));
}

void Update(ScriptingObjectPtr self, float deltaTime)
{
    GetNativeObjectOrThrow<Animator>(self)->UpdateFromScript(deltaTime);
}
}

void RegisterAnimatorBindings()
{
    RegisterInternalCall("VornaEngine.Animator::GetCurrentAnimatorStateInfo", reinterpret_cast<const void*>(&AnimatorBindings::GetCurrentAnimatorStateInfo));
    RegisterInternalCall("VornaEngine.Animator::Play", reinterpret_cast<const void*>(&AnimatorBindings::Play));
    RegisterInternalCall("VornaEngine.Animator::get_runtimeAnimatorController", reinterpret_cast<const void*>(&AnimatorBindings::get_runtimeAnimatorController));
    RegisterInternalCall("VornaEngine.Animator::StringToHash", reinterpret_cast<const void*>(&AnimatorBindings::StringToHash));
    RegisterInternalCall("VornaEngine.Animator::SetTriggerString", reinterpret_cast<const void*>(&AnimatorBindings::SetTriggerString));
    RegisterInternalCall("VornaEngine.Animator::ResetTriggerString", reinterpret_cast<const void*>(&AnimatorBindings::ResetTriggerString));
    RegisterInternalCall("VornaEngine.Animator::Update", reinterpret_cast<const void*>(&AnimatorBindings::Update));
}
