// One trick definition: built once by the trick table and shared by the trick controller and
// scoring, never copied. Scoring reads the type, the points, the kind (zero against non-zero) and
// the category; the other fields belong to the trick controller's animation and sound.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

class TrickInfo : public System::Object
{
    VORNA_CLASS(TrickInfo, System::Object)
public:
    // The type code of "no trick": the default record's and the last-trick field's start value.
    static constexpr int32_t kNoTrick = 35;

    // The default record: no trick, empty texts, clear flags, zero numbers, exit factor 1.
    void Construct();
    // The trick table's record: every field in declaration order.
    void ConstructFull(int32_t type, System::String* displayName, System::String* clipName, bool marked, bool repeatable,
                       int32_t points, float mainSpeed, float exitSpeed, float endSpeed, int32_t timedKind, float exitHoldFactor,
                       int32_t category, int32_t soundIndex);

    int32_t Type;
    Managed::Ref<System::String> DisplayName;
    Managed::Ref<System::String> ClipName;
    bool Marked;
    // Scored once when it starts (and repeated while its input is held).
    bool Repeatable;
    // Base points; for timed and held tricks also the points per second while they last.
    int32_t Points;
    float MainSpeed;
    float ExitSpeed;
    float EndSpeed;
    // 0 scored once, 1 timed, 2 held.
    int32_t TimedKind;
    float ExitHoldFactor;
    // 0 none, 1–3 counted in the run's category tallies.
    int32_t Category;
    int32_t SoundIndex;
};
