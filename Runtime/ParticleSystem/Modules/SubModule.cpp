#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include "Runtime/ParticleSystem/ParticleSystem.h"

int32_t SubModule::CollectSubEmitters(int32_t first, int32_t count, ParticleSystem** out) const
{
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i)
        out[i] = nullptr;
    for (int32_t i = first; i < first + count; ++i)
    {
        Object* object = m_SubEmitters[i].Get();
        if (object != nullptr && object->GetClassID() == ParticleSystem::kClassID)
            out[found++] = static_cast<ParticleSystem*>(object);
    }
    return found;
}

int32_t SubModule::GetSubEmitters(ParticleSystem* out[kSlots]) const
{
    return CollectSubEmitters(0, kSlots, out);
}

int32_t SubModule::GetSubEmitters(SubEmitterKind kind, ParticleSystem* out[2]) const
{
    return CollectSubEmitters(int32_t(kind) * 2, 2, out);
}
