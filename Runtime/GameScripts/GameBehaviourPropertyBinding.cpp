/*
 * Lets animation curves read and drive the enabled state of script components as a float.
 * GenerateBinding turns the attribute name into a hash, BindValue accepts that hash and stores the
 * target, and the float accessors then work on the stored target. One shared handler serves the
 * animation module between Register and Unregister.
 */
#include "Runtime/GameScripts/GameBehaviourPropertyBinding.h"

#include <cstring>

#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
constexpr const char* kEnabledName = "m_Enabled";
constexpr float kEnabledThreshold = 0.001f;
GameBehaviourPropertyBinding* s_Binding = nullptr;

uint32_t EnabledHash()
{
    return ComputeCRC32(kEnabledName, std::strlen(kEnabledName));
}

// Null for a missing target or another class; reading then gives 0 and writing does nothing.
GameBehaviour* BehaviourOf(const BoundCurve& bound)
{
    Object* target = bound.targetObject;
    return target != nullptr && target->IsDerivedFromClassID(GameBehaviour::kClassID) ? static_cast<GameBehaviour*>(target) : nullptr;
}
}

float GameBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    const GameBehaviour* behaviour = BehaviourOf(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void GameBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    // Either sign enables: 0.5 and -1 turn the behaviour on, while 0.0005 and NaN turn it off.
    if (GameBehaviour* behaviour = BehaviourOf(bound))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

bool GameBehaviourPropertyBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (isPPtrCurve || attribute != kEnabledName)
        return false;
    outBinding.attribute = EnabledHash();
    return true;
}

int32_t GameBehaviourPropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const
{
    // A refused binding leaves outBound untouched.
    if (binding.attribute != EnabledHash() || binding.isPPtrCurve != 0 || !target.IsDerivedFromClassID(GameBehaviour::kClassID))
        return kUnboundValue;
    outBound.targetObject = &target;
    return kBoundValueBool;
}

void GameBehaviourPropertyBinding::Register()
{
    IAnimation* module = GetKinetraAnimationModule();
    // Without the module nothing is allocated, so a later call can still register; repeated calls
    // do nothing.
    if (module == nullptr || s_Binding != nullptr)
        return;
    s_Binding = VORNA_NEW(GameBehaviourPropertyBinding, kMemAnimation)();
    module->RegisterBindingHandler(GameBehaviour::kClassID, kBindingType, s_Binding);
}

void GameBehaviourPropertyBinding::Unregister()
{
    GameBehaviourPropertyBinding* binding = s_Binding;
    if (binding == nullptr)
        return;
    // The module must drop its pointer before the handler is deleted below.
    if (IAnimation* module = GetKinetraAnimationModule())
        module->UnregisterBindingHandler(kBindingType, binding);
    s_Binding = nullptr;
    VORNA_DELETE(binding, kMemAnimation);
}
