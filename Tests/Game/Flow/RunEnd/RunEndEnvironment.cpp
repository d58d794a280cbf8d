// The results panel's reveal sounds are audio sources and the triggers' entrants colliders: the
// run-end program registers the audio and physics classes before the scoring level's engine starts its classes (no device: the sources play
// silently). The environments' set-ups run in an order the link decides, so the registration
// happens when the program's environments are made.
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"

namespace
{
const bool s_AudioClassesRegistered = [] {
    InvokeAudioClassRegistrations();
    InvokePhysicsClassRegistrations();
    return true;
}();
}
