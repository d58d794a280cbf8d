/*
 * Holds a clamped alpha and three flags for a subtree and broadcasts a message down the transforms
 * when something changes. Loading, hierarchy messages and a new alpha end in NotifyChanged, whose
 * message carries no value. ComputeCanvasGroupAlpha works the other way: it climbs the parents and
 * multiplies what it finds, caching nothing, so each call sees the current state.
 */
#include "Runtime/UI/CanvasGroup.h"

#include <algorithm>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"

namespace canvasgroup
{
IMPLEMENT_OBJECT_SERIALIZE(UI::CanvasGroup, s_CanvasGroupTransfer);

void OnCanvasGroupHierarchyMessage(Object& receiver, int32_t, MessageData&)
{
    static_cast<UI::CanvasGroup&>(receiver).NotifyChanged();
}

void InitializeCanvasGroupClass()
{
    RegisterObjectTransferFunctions(UI::CanvasGroup::kClassID, &s_CanvasGroupTransfer);
    RegisterMessageHandler(UI::CanvasGroup::kClassID, kOnTransformParentChanged, &OnCanvasGroupHierarchyMessage, kMessageParamNone);
    RegisterMessageHandler(UI::CanvasGroup::kClassID, kOnTransformChildrenChanged, &OnCanvasGroupHierarchyMessage, kMessageParamNone);
}

void CleanupCanvasGroupClass()
{
    RegisterObjectTransferFunctions(UI::CanvasGroup::kClassID, nullptr);
}

float ClampAlpha(float alpha)
{
    return std::min(std::max(alpha, 0.0f), 1.0f);
}
}

namespace UI
{
IMPLEMENT_OBJECT_CLASS(CanvasGroup, &canvasgroup::InitializeCanvasGroupClass, nullptr, &canvasgroup::CleanupCanvasGroupClass)

CanvasGroup::CanvasGroup(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Alpha(1.0f), m_Interactable(true), m_BlocksRaycasts(true), m_IgnoreParentGroups(false)
{
}

CanvasGroup::~CanvasGroup() = default;

template<class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_Interactable, "m_Interactable");
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
    // Pads the stream after the three flags, so data that follows starts aligned.
    transfer.Align();
}

void CanvasGroup::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The broadcast is skipped only when bits 1 and 4 are both set: mode 7 stays quiet, mode 4
    // notifies.
    if ((mode & 5) != 5)
        NotifyChanged();
}

void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // Transfer writes m_Alpha without clamping, so the range is restored here: a stored 1.5
    // becomes 1.
    m_Alpha = canvasgroup::ClampAlpha(m_Alpha);
}

void CanvasGroup::SetAlpha(float alpha)
{
    if (alpha == m_Alpha)
        return;
    m_Alpha = canvasgroup::ClampAlpha(alpha);
    NotifyChanged();
}

void CanvasGroup::NotifyChanged()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A non-null transform implies a non-null gameObject, which makes the second test's
    // dereference valid.
    if (transform == nullptr || !gameObject->IsActive())
        return;
    MessageData none;
    transform->BroadcastMessage(kOnCanvasGroupChanged, none);
}

float ComputeCanvasGroupAlpha(const Transform* transform, const Transform* stop, float start)
{
    float alpha = 1.0f;
    for (const Transform* at = transform; at != nullptr && at != stop; at = at->GetParent())
    {
        const GameObject* gameObject = at->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (gameObject->GetComponentClassIDAtIndex(i) != CanvasGroup::kClassID)
                continue;
            const CanvasGroup& group = static_cast<const CanvasGroup&>(gameObject->GetComponentAtIndex(i));
            // A disabled group is passed over entirely, so its ignore flag does not stop the walk
            // either.
            if (!group.GetEnabled())
                continue;
            alpha *= group.GetAlpha();
            // With 0.5 here, 0.8 on the parent and a start of 0.5, the result is 0.5 if this group
            // ignores its parents and 0.2 if not.
            if (group.GetIgnoreParentGroups())
                return alpha;
        }
    }
    return alpha * start;
}
}
