// GroundOffset: the ground height minus its object's height when a probe last measured it
// (negative while the object is above the ground).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class GroundOffset : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GroundOffset, VornaEngine::GameBehaviour)
public:
    float get_Offset() const { return offset; }
    void set_Offset(float value) { offset = value; }

    float offset;
};
