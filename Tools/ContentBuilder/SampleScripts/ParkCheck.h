// A sample behaviour script that works the scene through the scripting API, as game code does:
// in Start it finds the ramp lip by path, moves the lip marker under it keeping the marker's
// place in the world, looks up the lip's transform (an engine class) and tuning (a script
// class), copies the marker and destroys the copy, and prints one console line:
//   ParkCheck: lip 'Ramp Lip' at (2.5, 1.5, 1), marker local (0.5, 0.5, 0), tuning 'Lip', ...
// Then it adds a runtime listener to its event field (whose stored calls the builder wrote) and
// raises it: the stored calls run first, then the runtime listener's line. It also counts the
// launches in a preference, prints a draw after seeding the random generator with 42, runs a
// coroutine (a frame, then a wait of seconds) and a repeating invoke it cancels after three calls.
// Its first Update logs a warning with the script as context, its second throws once: the console
// shows both with their managed stack traces, and the player runs on.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class ParkCheck : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ParkCheck, VornaEngine::GameBehaviour)
public:
    void Start();
    // The console line of Start, or the reason it could not look.
    core::string Check();
    void OnCheckedAtRuntime();
    void Update();
    // Counts the player's launches in a preference and prints "ParkCheck: launch N".
    void CountLaunch();
    // "ParkCheck: ride after a frame", then "ParkCheck: ride after 0.05 s".
    Managed::Enumerator Ride();
    // The repeating invoke: "ParkCheck: pedal N", cancelled after the third.
    void Pedal();

    Managed::Ref<VornaEngine::Events::PersistentEvent> m_OnChecked;
    int32_t m_Pedals = 0;
    int32_t m_Updates = 0;
};
}
