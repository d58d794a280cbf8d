// UIWidgetContainer: the empty base the toolkit's interactive containers share (buttons,
// progress bars), so code can find any of them by one type.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UIWidgetContainer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIWidgetContainer, VornaEngine::GameBehaviour)
};
