// An animation clip's stored form (curves, compressed curves, events and the muscle clip's blob), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeAnimationClassRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(AnimationClip::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
