/*
 * Runs two endless swings of the same size and length, set up in two different ways. The first
 * hands movedA to the kit; the second gives the kit delegates that call back into this object to
 * read and write movedB. The first works in local space and the second in world space, so under a
 * rotated or scaled parent their paths differ.
 */
#include "Game/World/Movers/DemoMover.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/Transform.h"

namespace DemoMoverTweens
{
constexpr VornaEngine::Vector3 kSwing{-2.0f, 2.0f, 0.0f};
constexpr float kSwingSeconds = 1.0f;

// Finds the method by its registered name and binds it to the mover. The name is a plain string,
// so a misspelling shows up only at run time.
template<class DelegateType>
Managed::Ref<DelegateType> Bound(DemoMover* mover, const char* method)
{
    return Managed::Cast<DelegateType>(System::MulticastDelegate::Create(DelegateType::StaticClass(), mover,
                                                                         *DemoMover::StaticClass().FindMethod(method))
                                           .Get());
}
}

void DemoMover::Start()
{
    using namespace DemoMoverTweens;
    TweenKit::Init(false, true, TweenKit::kLogVerbose);
    // Relative makes kSwing an offset: from local (5, 0, 0) the object swings to (3, 2, 0), and
    // yoyo runs it back the same way.
    TweenKit::DoLocalMove(movedA.Get(), kSwing, kSwingSeconds)->SetRelative(true)->SetLoops(-1, Tween::kYoyo);
    // The value tween is tied to the transform it writes, so destroying that object drops it
    // (and kill-by-target finds it).
    TweenKit::ToVector3(Bound<TweenVector3Getter>(this, "GetMovedBPosition").Get(), Bound<TweenVector3Setter>(this, "SetMovedBPosition").Get(),
                        kSwing, kSwingSeconds)
        ->SetRelative(true)
        ->SetLoops(-1, Tween::kYoyo)
        ->SetTarget(movedB.Get());
}

VornaEngine::Vector3 DemoMover::GetMovedBPosition()
{
    return movedB->GetPosition();
}

void DemoMover::SetMovedBPosition(VornaEngine::Vector3 position)
{
    movedB->SetPosition(position);
}

VORNA_CLASS_BEGIN(DemoMover, "", "DemoMover", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(movedA).Public();
    VORNA_FIELD(movedB).Public();
    VORNA_METHOD(Start);
    // Start looks up this method and the next by name, so a rename has to be made there too.
    VORNA_METHOD(GetMovedBPosition);
    VORNA_METHOD(SetMovedBPosition);
VORNA_CLASS_END
