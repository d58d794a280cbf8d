// LoopingSlide: slides its object along local x to endX over duration seconds, restarting from
// the start each loop; loops 0 plays once and any count below -1 loops endlessly.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class LoopingSlide : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LoopingSlide, VornaEngine::GameBehaviour)
public:
    void Start();

    // --- Fields, in declaration order ---
    float endX;
    float duration;
    int32_t loops;
};
