// An animator controller's stored form (the controller constant's blob: layers, state machines, blend trees and values, with its clips and names), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeAnimationClassRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(AnimatorController::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
