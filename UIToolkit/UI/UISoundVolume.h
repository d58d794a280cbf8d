// UISoundVolume: binds the progress bar on its object to the toolkit's UI sound volume: the
// bar starts at the stored volume and every shown change is written back.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UISoundVolume : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UISoundVolume, VornaEngine::GameBehaviour)
public:
    void Awake();
    // Change callback: the volume becomes the shown (stepped) value of UIProgressBar.current.
    void OnChange();
};
