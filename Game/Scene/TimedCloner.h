// TimedCloner: spreads its copies of the prefab evenly over the duration (the first at start)
// and hands each copy's AnimationSpeedRandomizer the cloner's settings and a random offset.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

class AnimationSpeedRandomizer;
namespace System
{
class Array;
}

class TimedCloner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TimedCloner, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    void SpawnNext();
    void Configure(AnimationSpeedRandomizer* copy);

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::Object> prefab;
    Managed::Ref<System::Array> spawned;
    int32_t cloneCount;
    float duration;
    float interval;
    float timer;
    int32_t next;
    // Handed to each copy unchanged (the pair twice).
    VornaEngine::Vector3 offsetRange;
    Managed::Ref<VornaEngine::Object> referenceA;
    Managed::Ref<VornaEngine::Object> referenceB;
    VornaEngine::Vector2 pair;
    int32_t valueA;
    float valueB;
    int64_t wideValue;
    float speed;
};
