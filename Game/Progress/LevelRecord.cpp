/*
 * Gives a level record its default values, looks up menu colours by a number counted from one, and
 * describes the three data classes to the managed runtime. The field lists at the end pair with
 * the members declared in the header, so a field added there needs an entry here to be registered
 * as the others are.
 */
#include "Game/Progress/LevelRecord.h"

#include "Game/GameClasses.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"

void LevelRecord::Construct()
{
    title = System::String::New("");
    sceneName = System::String::New("");
    areaNumber = 1;
    levelNumber = 1;
    scoreTiers = System::Array::NewOf<int32_t>(4);
    secondTiers = System::Array::NewOf<int32_t>(4);
    // Only the array is made here; its slots hold null until a challenge is put in.
    challenges = System::Array::NewOf<Managed::Ref<LevelChallenge>>(kChallengeCount);
}

VornaEngine::Color MenuColorSet::GetColor(int32_t number) const
{
    const VornaEngine::Color* colors[] = {&color1, &color2, &color3, &color4, &color5, &color6, &color7, &color8, &color9};
    // Checked before the subtraction below, since number 0 would otherwise index the table at -1.
    if (number < 1 || number > 9)
        Managed::Raise<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    // Number 1 gives colors[0], which is color1, and number 9 gives colors[8].
    return *colors[number - 1];
}

VORNA_CLASS_BEGIN(LevelRecord, "", "LevelRecord", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(title).Public();
    VORNA_FIELD(sceneName).Public();
    VORNA_FIELD(areaNumber).Public();
    VORNA_FIELD(levelNumber).Public();
    // The member is a plain System::Array reference, which doesn't tell its element type, so the
    // array class is named here.
    VORNA_FIELD(scoreTiers).Public().Type(Managed::ClassOf<int32_t>::Get().GetArrayClass());
    VORNA_FIELD(secondTiers).Public().Type(Managed::ClassOf<int32_t>::Get().GetArrayClass());
    VORNA_FIELD(challenges).Public().Type(Managed::ClassOf<LevelChallenge>::Get().GetArrayClass());
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UnlockEntry, "", "UnlockEntry", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(key).Public();
    VORNA_FIELD(requiredCount).Public();
    VORNA_FIELD(titleTerm).Public();
    VORNA_FIELD(textTerm).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MenuColorSet, "", "MenuColorSet", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(color1).Public();
    VORNA_FIELD(color2).Public();
    VORNA_FIELD(color3).Public();
    VORNA_FIELD(color4).Public();
    VORNA_FIELD(color5).Public();
    VORNA_FIELD(color6).Public();
    VORNA_FIELD(color7).Public();
    VORNA_FIELD(color8).Public();
    VORNA_FIELD(color9).Public();
VORNA_CLASS_END
