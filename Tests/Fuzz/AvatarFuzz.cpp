// An avatar's stored form (the avatar constant's blob: skeletons, poses, human and maps, and its path table), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeAnimationClassRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(Avatar::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
