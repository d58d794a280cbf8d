// SkinnedMeshDump: a development aid that logs the vertex colours of a skinned mesh at start:
// colour 10 first, then every colour in order. A mesh of 10 colours or fewer stops with the
// array's index error before anything is logged.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class SkinnedMeshRenderer;
}

class SkinnedMeshDump : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SkinnedMeshDump, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kFirstLogged = 10;

    void Start();

    Managed::Ref<VornaEngine::SkinnedMeshRenderer> renderer;
};
