// A sample behaviour script on the start canvas's label: in Start it measures the label's text
// on its object and prints the width the text would like, once:
//   CanvasLabel 'Label': ideal width 63.0
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class CanvasLabel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CanvasLabel, VornaEngine::GameBehaviour)
public:
    void Start();
};
}
