// DebugOverlay: the effect browser with an immediate-mode panel. Any mouse button spawns on the
// ground; the panel's row chooses the effect, switches the orbit, the ground and slow motion,
// and starts or stops an automatic spawn that sweeps along x (from sweepOffset down by sweepStep,
// back to spawnRange below −spawnRange) or scatters within spawnRange, every intervalText seconds.
// The interval keeps only its digits and one decimal point.
#pragma once

#include "Game/World/Interface/EffectBrowser.h"

namespace System
{
class String;
}

class DebugOverlay : public EffectBrowser
{
    VORNA_CLASS(DebugOverlay, EffectBrowser)
public:
    void Construct();
    void Update();
    void OnGUI();
    // Also activates each direct child of the copy.
    Managed::Ref<VornaEngine::GameObject> Spawn() override;
    Managed::Enumerator AutoSpawn();
    // One automatic spawn placed by the sweep or at random; the interval to wait, in seconds.
    float SpawnAutomatically();
    // The text's digits and its first decimal point.
    static Managed::Ref<System::String> CleanInterval(System::String* text);
    // The cleaned interval as seconds; FormatException when it holds no number.
    static float ParseInterval(System::String* text);

    bool sweepMode;
    float sweepStep;
    float spawnRange;
    float sweepOffset;
    Managed::Ref<System::String> intervalText;
    bool autoSpawnRunning;

private:
    void ToggleAutoSpawn();
};
