#include "Runtime/Audio/AudioClassRegistrations.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"

void InvokeAudioClassRegistrations()
{
    AudioManager::StaticRegisterClassID();
    RegisterAudioModule();
}
