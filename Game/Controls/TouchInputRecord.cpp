/*
 * Puts a touch record into its free state, both when it is made and when its finger is gone.
 */
#include "Game/Controls/TouchInputRecord.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

void TouchInputRecord::Construct()
{
    FingerId = kFree;
    Phase = kCancelled;
}

// Seen is not touched here: the manager resets only records whose Seen is already false.
void TouchInputRecord::Reset()
{
    FingerId = kFree;
    Phase = kEnded;
    Position = VornaEngine::Vector2{};
    Delta = VornaEngine::Vector2{};
    Claimed = false;
}

VORNA_CLASS_BEGIN(TouchInputRecord, "", "TouchRecord", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(FingerId).Public();
    VORNA_FIELD(Phase).Public();
    VORNA_FIELD(Position).Public();
    VORNA_FIELD(Delta).Public();
    VORNA_FIELD(Seen).Public();
    VORNA_FIELD(Claimed);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
