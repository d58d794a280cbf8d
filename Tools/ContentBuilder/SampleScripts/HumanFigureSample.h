// A sample behaviour script beside the start scene's human figure: in Start it updates the
// figure's humanoid animator by hand half a second into its walk and prints one console line with
// where the walk's root motion has moved the figure and where its left foot and hand stand:
//   HumanFigureSample: figure (0.50, 0.00, -20.00), left foot (0.40, 0.20, -19.70), left hand from chest (-0.70, 0.15, 0.00)
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class HumanFigureSample : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(HumanFigureSample, VornaEngine::GameBehaviour)
public:
    void Start();
};
}
