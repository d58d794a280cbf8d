/*
 * Ties the text code to the engine's start, player loop and shutdown. RegisterTextRenderingModule
 * fills the seam and registers the start and clean-up callbacks; the start callback creates the
 * module object and installs the hooks, and clean-up takes both away. The module's generator and
 * cursor methods forward to seam slots and give a null or zero result while a slot is empty.
 */
#include "Runtime/Text/TextRenderingModule.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace textrenderingmodule
{
void BeforeInitialize()
{
}

void CleanupUnusedGenerators()
{
    // Tested at each call, since the seam can be replaced after the hook is installed.
    if (GetTextGeneratorSeam().cleanupUnusedGenerators != nullptr)
        GetTextGeneratorSeam().cleanupUnusedGenerators();
}

// The callback's arguments are not needed: the whole cache goes, whichever scene awoke.
void FlushAfterSceneAwake(int32_t, AwakeFromLoadQueue*, int32_t)
{
    FlushTextGeneratorCache();
}

// A new device rebuilds every font texture; a device going away drops the generators' meshes.
void OnDeviceEvent(int32_t event)
{
    if (event == kGfxDeviceEventInitialize)
        RebuildAllDynamicFonts();
    else if (event == kGfxDeviceEventShutdown)
        FlushTextGeneratorCache();
}
}

namespace TextRendering
{
TextMeshGenerator* TextRenderingModule::GetTextGenerator(const TextGeneratorRequest& request)
{
    const TextGeneratorSeam& seam = GetTextGeneratorSeam();
    return seam.getGenerator != nullptr ? seam.getGenerator(request) : nullptr;
}

Vector2f TextRenderingModule::GetCursorPosition(TextMeshGenerator& generator, const Rectf& rect, int32_t index)
{
    const TextGeneratorSeam& seam = GetTextGeneratorSeam();
    return seam.getCursorPosition != nullptr ? seam.getCursorPosition(generator, rect, index) : Vector2f();
}

int32_t TextRenderingModule::GetCursorIndexAtPosition(TextMeshGenerator& generator, const Rectf& rect, const Vector2f& position)
{
    const TextGeneratorSeam& seam = GetTextGeneratorSeam();
    return seam.getCursorIndexAtPosition != nullptr ? seam.getCursorIndexAtPosition(generator, rect, position) : 0;
}

// The leading :: in the body is essential; without it the method would call itself without end.
void TextRenderingModule::FlushTextGeneratorCache()
{
    ::FlushTextGeneratorCache();
}

int32_t TextRenderingModule::GetCharacterCountThatFits(TextRenderingPrivate::Font& font, const uint16_t* text, int32_t length,
                                                       int32_t size, int32_t style, float width)
{
    return font.GetCharacterCountThatFits(text, length, size, style, width);
}
}

void InitializeTextRenderingModule()
{
    using namespace textrenderingmodule;
    SetTextRenderingModule(VORNA_NEW(TextRendering::TextRenderingModule, kMemFont)());
    GetPlayerLoopHooks().TextGeneratorCleanup = &CleanupUnusedGenerators;
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The test keeps a repeated start from registering the function twice and flushing twice per
    // event.
    if (!registry.afterSceneAwake.IsRegistered(&FlushAfterSceneAwake))
        registry.afterSceneAwake.Register(&FlushAfterSceneAwake);
    if (!registry.gfxDeviceEvent.IsRegistered(&OnDeviceEvent))
        registry.gfxDeviceEvent.Register(&OnDeviceEvent);
}

void CleanupTextRenderingModule()
{
    TextRendering::ITextRendering* module = GetTextRenderingModule();
    // The global pointer is cleared before the deletion, so GetTextRenderingModule cannot hand out
    // a deleted module.
    SetTextRenderingModule(nullptr);
    if (module != nullptr)
        VORNA_DELETE(module, kMemFont);
    // The hooks go with the module, so that a later start finds the arrays as they were.
    using namespace textrenderingmodule;
    GetPlayerLoopHooks().TextGeneratorCleanup = nullptr;
    GetEngineCallbackRegistry().afterSceneAwake.Unregister(&FlushAfterSceneAwake);
    GetEngineCallbackRegistry().gfxDeviceEvent.Unregister(&OnDeviceEvent);
    // Comes after the hooks are gone, and drops the generators still cached.
    FlushTextGeneratorCache();
}

void RegisterTextRenderingModule()
{
    // The font code reaches the generator cache through its seam from here on.
    TextMeshGeneratorCache::InstallSeam();
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // One callback stands for all three, so they must be registered together. The seam is
    // installed before this return and is thus refreshed on each call.
    if (registry.moduleCreateInterface.IsRegistered(&InitializeTextRenderingModule))
        return;
    registry.moduleBeforeInitialize.Register(&textrenderingmodule::BeforeInitialize);
    registry.moduleCreateInterface.Register(&InitializeTextRenderingModule);
    registry.moduleCleanup.Register(&CleanupTextRenderingModule);
}
