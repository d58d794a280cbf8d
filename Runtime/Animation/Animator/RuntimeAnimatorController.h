// The abstract asset an animator plays through its controller playable: it hands out the
// controller constant, the value layout over its clips (animation-set bindings), its clips, its
// state machine behaviours with the states they listen to, and the clips it plays in place of
// others. Animators link themselves to it and learn when it changes ("OnDidModifyAnimatorController").
#pragma once

#include <cstdint>

#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/ObjectLinkList.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Kinetra
{
struct AnimationSetBindings;
struct ControllerConstant;
}

// A controller clip (by instance ID) played as another clip, or as none.
struct AnimationClipOverride
{
    int32_t originalInstanceID;
    int32_t replacementInstanceID;
};

class RuntimeAnimatorController : public NamedObject
{
    DECLARE_OBJECT_CLASS(RuntimeAnimatorController, NamedObject, 93)
public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);

    // Disconnects every user.
    void CleanupBeforeDestroy() override;

    // Operations controllers add, in table order. With build set the constant is made when it is
    // missing; without, the one there is (to notice a change) is handed out.
    virtual const Kinetra::ControllerConstant* GetControllerConstant(bool build) = 0;
    virtual const Kinetra::AnimationSetBindings* GetAnimationSetBindings() = 0;
    // The instance IDs of the clips in the order the constant's clip indices name them.
    virtual dynamic_array<int32_t> GetClipReferences() const = 0;
    virtual const dynamic_array<int32_t>& GetBehaviourInstanceIDs() const = 0;
    virtual BehaviourRangeTable GetBehaviourRanges() const = 0;
    // A graph playing it may be prepared on a job thread.
    virtual bool IsThreadSafe() const = 0;
    virtual const dynamic_array<AnimationClipOverride>& GetClipOverrides() const = 0;

    ObjectLinkList& GetUsers() { return m_Users; }
    // Tells every user "OnDidModifyAnimatorController".
    void NotifyUsers();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

private:
    ObjectLinkList m_Users;
};
