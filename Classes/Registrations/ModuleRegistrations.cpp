#include "Classes/Registrations/ModuleRegistrations.h"

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/UI/UIModule.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/WebRequestModule.h"

namespace EngineModules
{
// The cloud-web-services and connect modules have nothing to start or stop on this platform;
// they keep their places in the arrays with callbacks that do nothing.
void Nothing()
{
}

void RegisterNothingThrice()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    registry.moduleBeforeInitialize.Register(&Nothing);
    registry.moduleCreateInterface.Register(&Nothing);
    registry.moduleCleanup.Register(&Nothing);
}

void RegisterCloudWebServicesModule()
{
    RegisterNothingThrice();
}

void RegisterVornaConnectModule()
{
    RegisterNothingThrice();
}

const EngineModuleEntry kEntries[] = {
    {"Animation", &RegisterAnimationModule},
    {"Audio", &RegisterAudioModule},
    {"CloudWebServices", &RegisterCloudWebServicesModule},
    {"ParticleSystem", &RegisterParticleSystemModule},
    {"LegacyParticles", &RegisterLegacyParticlesModule},
    {"Physics", &RegisterPhysicsModule},
    {"Physics2D", &RegisterPhysics2DModule},
    {"TextRendering", &RegisterTextRenderingModule},
    {"UI", &RegisterUIModule},
    {"VornaConnect", &RegisterVornaConnectModule},
    {"IMGUI", &RegisterIMGUIModule},
    {"WebRequest", &RegisterWebRequestModule},
};
}

const EngineModuleEntry* GetEngineModuleEntries(size_t& count)
{
    count = sizeof(EngineModules::kEntries) / sizeof(EngineModules::kEntries[0]);
    return EngineModules::kEntries;
}

void RegisterEngineModules()
{
    for (const EngineModuleEntry& entry : EngineModules::kEntries)
        entry.registerModule();
}
