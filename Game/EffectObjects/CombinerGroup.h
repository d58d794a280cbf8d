// A combiner that hands one observed transform to all its look-frame pickers.
#pragma once

#include "Game/EffectObjects/MeshGroupCombiner.h"

class CombinerGroup : public MeshGroupCombiner
{
    VORNA_CLASS(CombinerGroup, MeshGroupCombiner)
public:
    void SetSharedObserved(VornaEngine::Transform* transform);
    // Every member in array order gets the shared transform (null clears theirs).
    void PushSharedObserved();

    Managed::Ref<System::Array> members;
    Managed::Ref<VornaEngine::Transform> sharedObserved;
};
