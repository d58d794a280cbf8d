// An audio clip's stored form (its load settings and the resource its sound is streamed from), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeAudioClassRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(AudioClip::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
