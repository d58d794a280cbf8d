// The results panel's reveal sounds are audio sources: the run-end program registers the audio
// classes before the scoring level's engine starts its classes (no device: the sources play
// silently). The environments' set-ups run in an order the link decides, so the registration
// happens when the program's environments are made.
#include "Runtime/Audio/AudioClassRegistrations.h"

namespace
{
const bool s_AudioClassesRegistered = [] {
    InvokeAudioClassRegistrations();
    return true;
}();
}
