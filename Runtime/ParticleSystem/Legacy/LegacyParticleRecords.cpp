/*
 * Holds three file-wide generators, each started from its own seed; the accessors return
 * references, so draws by different callers advance shared state.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRecords.h"

namespace
{
ParticleRandom s_EmissionRandom(kLegacyEmissionSeed);
ParticleRandom s_ShapeRandom(kLegacyShapeSeed);
ParticleRandom s_AnimatorRandom(kLegacyAnimatorSeed);
}

ParticleRandom& LegacyEmissionRandom()
{
    return s_EmissionRandom;
}

ParticleRandom& LegacyShapeRandom()
{
    return s_ShapeRandom;
}

ParticleRandom& LegacyAnimatorRandom()
{
    return s_AnimatorRandom;
}
