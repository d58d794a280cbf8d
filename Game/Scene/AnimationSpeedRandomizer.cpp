/*
 * Draws a random offset for a copy and flags it as drawn; the class block registers the settings
 * and the result with the runtime.
 */
#include "Game/Scene/AnimationSpeedRandomizer.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Random.h"

void AnimationSpeedRandomizer::Construct()
{
    speed = 1.0f;
}

void AnimationSpeedRandomizer::RandomOffset()
{
    using VornaEngine::Random;
    // The range is mirrored around zero: an offsetRange.x of 2 draws between -2 and 2, and a
    // component of 0 keeps that axis still. Each axis takes its own draw, in the order x, y, z.
    const float x = Random::Range(-offsetRange.x, offsetRange.x);
    const float y = Random::Range(-offsetRange.y, offsetRange.y);
    const float z = Random::Range(-offsetRange.z, offsetRange.z);
    offset = VornaEngine::Vector3{x, y, z};
    offsetSet = true;
}

VORNA_CLASS_BEGIN(AnimationSpeedRandomizer, "", "AnimationSpeedRandomizer", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(offsetRange).Public();
    VORNA_FIELD(referenceA).Public();
    VORNA_FIELD(referenceB).Public();
    VORNA_FIELD(pairA).Public();
    VORNA_FIELD(pairB).Public();
    VORNA_FIELD(valueA).Public();
    VORNA_FIELD(valueB).Public();
    VORNA_FIELD(wideValue).Public();
    VORNA_FIELD(speed).Public();
    VORNA_FIELD(offset);
    VORNA_FIELD(offsetSet);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(RandomOffset);
VORNA_CLASS_END
