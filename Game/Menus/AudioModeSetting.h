// AudioModeSetting: the settings screen's audio-mode button. It cycles the saved mode (music and
// sounds → sounds only → silent → music and sounds), applies it to the music player and names
// the mode on its label.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class LocalizedTerm;

class AudioModeSetting : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AudioModeSetting, VornaEngine::GameBehaviour)
public:
    // The label names the saved mode from the start.
    void Start() { RefreshLabel(); }
    void Cycle();
    void RefreshLabel();

    Managed::Ref<LocalizedTerm> label;

private:
    void ShowMode(int32_t mode);
};
