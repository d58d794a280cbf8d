/*
 * Gives a challenge its empty starting lists and registers its fields with the managed runtime as
 * a public, serializable class.
 */
#include "Game/Scoring/LevelChallenge.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"

void LevelChallenge::Construct()
{
    // Both lists start as empty objects, not null, so a new challenge can be walked before its
    // values are filled in.
    requiredCombos = Managed::New<ComboRecord::List>();
    tricks = System::Array::NewOf<int32_t>(0);
}

VORNA_CLASS_BEGIN(LevelChallenge, "", "LevelChallenge", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(type).Public();
    VORNA_FIELD(requiredCombos).Public();
    VORNA_FIELD(threshold).Public();
    VORNA_FIELD(trickId).Public();
    VORNA_FIELD(trickCount).Public();
    VORNA_FIELD(timeThreshold).Public();
    VORNA_FIELD(minimumValue).Public();
    VORNA_FIELD(allowCategory1).Public();
    VORNA_FIELD(allowCategory2).Public();
    VORNA_FIELD(allowCategory3).Public();
    VORNA_FIELD(onlyListedTricks).Public();
    // The C++ field is a plain System::Array, which doesn't say what it holds, so the int32 array
    // class is named here.
    VORNA_FIELD(tricks).Public().Type(Managed::ClassOf<int32_t>::Get().GetArrayClass());
    VORNA_FIELD(riderValue).Public();
    VORNA_FIELD(repetitions).Public();
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
