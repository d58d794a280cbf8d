#include "Runtime/Audio/AudioClassRegistrations.h"

#include "Runtime/Audio/AudioManager.h"

void InvokeAudioClassRegistrations()
{
    AudioManager::StaticRegisterClassID();
}
