// AreaParticleTint: colours its own particle system and a second one by the current area (1–6)
// at start; any other area keeps the authored colours.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class ParticleSystem;
}

class AreaParticleTint : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AreaParticleTint, VornaEngine::GameBehaviour)
public:
    void Start();

    VornaEngine::Color area1Own, area1Other, area2Own, area2Other, area3Own, area3Other;
    VornaEngine::Color area4Own, area4Other, area5Own, area5Other, area6Own, area6Other;
    Managed::Ref<VornaEngine::ParticleSystem> otherParticles;
};
