/*
 * Lowers the render resolution once at start on two device generations and leaves other devices as
 * they are.
 */
#include "Game/UI/ResolutionScaler.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/iOS/Device.h"

void ResolutionScaler::Start()
{
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    if (generation != 8 && generation != 9)
        return;
    // The cast drops the fraction: 2048 × 1536 becomes 1228 × 921.
    const int32_t width = int32_t(float(VornaEngine::Screen::GetWidth()) * 0.6f);
    const int32_t height = int32_t(float(VornaEngine::Screen::GetHeight()) * 0.6f);
    VornaEngine::Screen::SetResolutionWithDefaults(width, height, true);
}

VORNA_CLASS_BEGIN(ResolutionScaler, "", "ResolutionScaler", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
