// A sample graphic of the engine UI framework: the framework's default quad over its rect in its
// tint colour, rebuilt by the framework whenever a script sets tintColor.
#pragma once

#include "ScriptingAPI/UI/Graphics/GraphicElement.h"

namespace BmxSamples
{
class SwatchGraphic : public VornaEngine::UI::GraphicElement
{
    VORNA_CLASS(SwatchGraphic, VornaEngine::UI::GraphicElement)
};
}
