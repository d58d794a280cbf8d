/*
 * Lets animation curves read and write the local z of a rect transform. GenerateBinding turns the
 * property name into a hash, BindValue checks that hash and stores the target, and the value
 * methods then work on the stored target. A single shared handler is created by Register and
 * destroyed by Unregister.
 */
#include "Runtime/UI/RectTransformPropertyBinding.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Utilities/CRC32.h"

namespace recttransformbinding
{
constexpr const char* kPropertyName = "m_LocalPosition.z";
constexpr AwakeFromLoadMode kAwakeValuesChanged = 16;
RectTransformPropertyBinding* s_Binding = nullptr;

uint32_t PropertyHash()
{
    return ComputeCRC32(kPropertyName, std::strlen(kPropertyName));
}

// A missing target or one of another class gives null; reading then returns 0 and writing does
// nothing.
UI::RectTransform* RectTransformOf(const BoundCurve& bound)
{
    Object* target = bound.targetObject;
    return target != nullptr && target->IsDerivedFromClassID(UI::RectTransform::kClassID) ? static_cast<UI::RectTransform*>(target) : nullptr;
}
}

float RectTransformPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    UI::RectTransform* transform = recttransformbinding::RectTransformOf(bound);
    if (transform == nullptr)
        return 0.0f;
    transform->EnsureHierarchy();
    return transform->GetLocalPosition().z;
}

void RectTransformPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    UI::RectTransform* transform = recttransformbinding::RectTransformOf(bound);
    if (transform == nullptr)
        return;
    transform->EnsureHierarchy();
    const Vector3f position = transform->GetLocalPosition();
    // A curve that holds its value thus causes no new layout on each evaluation.
    if (position.z == value)
        return;
    // x and y are carried over unchanged. The write itself is silent, so the awake call after it
    // has to announce the change.
    transform->SetLocalPositionNoNotify(Vector3f(position.x, position.y, value));
    transform->AwakeFromLoad(recttransformbinding::kAwakeValuesChanged);
}

bool RectTransformPropertyBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const
{
    if (isPPtrCurve || attribute != recttransformbinding::kPropertyName)
        return false;
    outBinding.attribute = recttransformbinding::PropertyHash();
    return true;
}

int32_t RectTransformPropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundCurve& outBound) const
{
    // The hash must come from the same function as in GenerateBinding, or nothing would bind.
    if (binding.attribute != recttransformbinding::PropertyHash() || !target.IsDerivedFromClassID(UI::RectTransform::kClassID))
        return kUnboundValue;
    outBound.targetObject = &target;
    return kBoundValueFloat;
}

core::string RectTransformPropertyBinding::DescribeProperty(const GenericBinding&) const
{
    return core::string(recttransformbinding::kPropertyName);
}

void RectTransformPropertyBinding::Register()
{
    IAnimation* module = GetKinetraAnimationModule();
    // A second call keeps the existing handler. Without the module none is created, and Unregister
    // then returns early.
    if (module == nullptr || recttransformbinding::s_Binding != nullptr)
        return;
    recttransformbinding::s_Binding = VORNA_NEW(RectTransformPropertyBinding, kMemAnimation)();
    module->RegisterBindingHandler(UI::RectTransform::kClassID, kBindingType, recttransformbinding::s_Binding);
}

void RectTransformPropertyBinding::Unregister()
{
    RectTransformPropertyBinding* binding = recttransformbinding::s_Binding;
    if (binding == nullptr)
        return;
    // The module was given this pointer, so it must drop it before the delete. If the module is
    // gone, the handler is still freed.
    if (IAnimation* module = GetKinetraAnimationModule())
        module->UnregisterBindingHandler(kBindingType, binding);
    recttransformbinding::s_Binding = nullptr;
    VORNA_DELETE(binding, kMemAnimation);
}
