// MarkerGroup: the scene's tagged marker objects, gathered at start; the level menu hides them
// all by switching off each one's toolkit widget.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
}

class MarkerGroup : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MarkerGroup, VornaEngine::GameBehaviour)
public:
    void Start();
    void HideAll();

    // --- Fields ---
    Managed::Ref<System::Array> markers;
};
