// LoopingTweenSequence: at start, a two-second sequence on its target — up to y 2 while turning
// to 135° about y, then the y scale down to 0.2 — with a relative move of 4 along x over the whole
// of it, played four times, every second pass backwards (so it ends where it began).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Transform;
}

class LoopingTweenSequence : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LoopingTweenSequence, VornaEngine::GameBehaviour)
public:
    void Start();

    Managed::Ref<VornaEngine::Transform> target;
};
