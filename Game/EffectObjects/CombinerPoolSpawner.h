// Makes a combiner pool as it wakes and fills it with hidden, inactive copies of a prefab that
// carries a combiner.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class CombinerPool;
namespace VornaEngine
{
class GameObject;
}

class CombinerPoolSpawner : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CombinerPoolSpawner, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kCopyHideFlags = 3;

    void Construct();
    // On waking, so other scripts find the pool filled in their Start.
    void Awake();

    Managed::Ref<CombinerPool> pool;
    int32_t prewarmCount;
    Managed::Ref<VornaEngine::GameObject> prefab;
};
