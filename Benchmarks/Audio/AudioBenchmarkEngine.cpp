/*
 * Brings the engine up in dependency order, then keeps one audio manager that later calls get back
 * at once. Classes are registered and started before the manager is produced by its class ID, and
 * the time manager is in place before audio wakes.
 */
#include "Benchmarks/Audio/AudioBenchmarkEngine.h"

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

AudioManager* StartBenchmarkAudio()
{
    // Static storage also lets the clean-up lambda below reach the manager without a capture.
    static AudioManager* s_Manager = nullptr;
    if (s_Manager)
        return s_Manager;
    CreateFileSystem();
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeAudioClassRegistrations();
    StartRegisteredClassesForTests();
    InstallTimeManagerForTests();
    // Set on the class rather than the object, so the output is chosen before the manager exists.
    AudioManager::SetInitialOutput(FMOD::kOutputLoopback);
    s_Manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    s_Manager->Reset();
    SetManagerInContext(kAudioManagerSlot, s_Manager);
    s_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    // Closed with the program's clean-ups, before the allocators go: the mixer and loader
    // threads stop there rather than run on through the process's exit.
    AddInitCleanupPair(nullptr, [](void*) { s_Manager->CloseFMOD(); }, 0);
    return s_Manager;
}
