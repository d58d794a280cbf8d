// TouchInputRecord: one finger as the touch input manager keeps it between frames. A free record has
// finger id -1; the manager binds it to a finger from the frame the finger is first reported
// until the first frame it is missing, when it reads ended (phase 3) at zero. Scripts know it as
// TouchRecord; in C++ that name is the engine's touch struct, and two classes of one name share
// their inline constructors at link time (an unoptimised build built this one with the struct's
// and left it without its virtual table).
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Math/Vector2.h"

class TouchInputRecord : public System::Object
{
    VORNA_CLASS(TouchInputRecord, System::Object)
public:
    static constexpr int32_t kFree = -1;
    // The engine's touch phases.
    static constexpr int32_t kBegan = VornaEngine::TouchPhase::kBegan;
    static constexpr int32_t kStationary = VornaEngine::TouchPhase::kStationary;
    static constexpr int32_t kEnded = VornaEngine::TouchPhase::kEnded;
    static constexpr int32_t kCancelled = VornaEngine::TouchPhase::kCanceled;

    void Construct();
    // Free, read as ended at zero (the state of a finger that vanished).
    void Reset();
    // Began, moved or stationary.
    bool IsLive() const { return Phase <= kStationary && Phase >= kBegan; }

    int32_t FingerId;
    int32_t Phase;
    VornaEngine::Vector2 Position;
    VornaEngine::Vector2 Delta;
    bool Seen;
    bool Claimed;
};
