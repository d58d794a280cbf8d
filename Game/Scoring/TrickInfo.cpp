/*
 * Fills a trick record in one of two ways and registers its fields and both constructors with the
 * managed runtime. The short constructor makes the "no trick" placeholder; the long one stores its
 * thirteen arguments as they come, with no check on ranges or null texts.
 */
#include "Game/Scoring/TrickInfo.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

// Sets only the four fields that do not start at zero. The flags and the other numbers keep what
// the allocation gave them, so the header's zeros depend on zeroed memory.
void TrickInfo::Construct()
{
    Type = kNoTrick;
    // Empty texts rather than null, so a reader of a default record still gets a string object.
    DisplayName = System::String::New("");
    ClipName = System::String::New("");
    ExitHoldFactor = 1.0f;
}

void TrickInfo::ConstructFull(int32_t type, System::String* displayName, System::String* clipName, bool marked, bool repeatable,
                              int32_t points, float mainSpeed, float exitSpeed, float endSpeed, int32_t timedKind,
                              float exitHoldFactor, int32_t category, int32_t soundIndex)
{
    Type = type;
    DisplayName = displayName;
    ClipName = clipName;
    Marked = marked;
    Repeatable = repeatable;
    Points = points;
    MainSpeed = mainSpeed;
    ExitSpeed = exitSpeed;
    EndSpeed = endSpeed;
    TimedKind = timedKind;
    ExitHoldFactor = exitHoldFactor;
    Category = category;
    SoundIndex = soundIndex;
}

VORNA_CLASS_BEGIN(TrickInfo, "", "TrickInfo", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(Type).Public();
    VORNA_FIELD(DisplayName).Public();
    VORNA_FIELD(ClipName).Public();
    VORNA_FIELD(Marked).Public();
    VORNA_FIELD(Repeatable).Public();
    VORNA_FIELD(Points).Public();
    VORNA_FIELD(MainSpeed).Public();
    VORNA_FIELD(ExitSpeed).Public();
    VORNA_FIELD(EndSpeed).Public();
    VORNA_FIELD(TimedKind).Public();
    VORNA_FIELD(ExitHoldFactor).Public();
    VORNA_FIELD(Category).Public();
    VORNA_FIELD(SoundIndex).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructFull);
VORNA_CLASS_END
