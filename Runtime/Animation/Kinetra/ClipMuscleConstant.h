// The muscle clip a clip keeps in its chained allocator: what the state-machine player reads
// of a clip's baked data. Here are the values the clip object answers from (time range, loop
// flag, average speeds); the stored form's poses, sampled curves and loop settings join them
// when clips are read from files.
#pragma once

#include "Runtime/Math/Vector3.h"

namespace Kinetra
{
struct ClipMuscleConstant
{
    Vector3f m_AverageSpeed = Vector3f(0.0f, 0.0f, 0.0f);
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_AverageAngularSpeed = 0.0f;
    bool m_LoopTime = false;
};
}
