// The module's start and clean-up, its interface slots through the generator seam, the events
// it listens to, and FreeType on the caller's allocator record.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/EmptyModuleCallbacksForTests.h"
#include "TextTestSupport.h"

namespace
{
int32_t s_ModuleFlushes = 0;
int32_t s_ModuleMeshRebuilds = 0;
int32_t s_Cleanups = 0;
int32_t s_CursorIndex = 0;

class TextRenderingModuleTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        s_ModuleFlushes = s_ModuleMeshRebuilds = s_Cleanups = s_CursorIndex = 0;
        TextGeneratorSeam seam;
        seam.flushGeneratorCache = [] { ++s_ModuleFlushes; };
        seam.applyAllTextMeshes = [] { ++s_ModuleMeshRebuilds; };
        seam.cleanupUnusedGenerators = [] { ++s_Cleanups; };
        // Returns the x it was given as an integer, so a test can tell that the argument arrived:
        // 7.0 gives 7.
        seam.getCursorIndexAtPosition = [](TextMeshGenerator&, const Rectf&, const Vector2f& p) {
            return s_CursorIndex = int32_t(p.x);
        };
        SetTextGeneratorSeam(seam);
        // The current module is set aside so that a non-null one can only come from the test's own
        // start. TearDown puts it back.
        m_PreviousModule = GetTextRenderingModule();
        SetTextRenderingModule(nullptr);
    }
    void TearDown() override
    {
        SetTextRenderingModule(m_PreviousModule);
        FontTest::TearDown();
    }
    TextRendering::ITextRendering* m_PreviousModule = nullptr;
};

TEST_F(TextRenderingModuleTest, StartInstallsTheInterfaceHooksAndListenersAndCleanUpTakesThemBack)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // Other code may already listen, so the checks compare with these starting counts instead of
    // fixed numbers.
    const uint32_t deviceListeners = registry.gfxDeviceEvent.GetCount();
    const uint32_t sceneListeners = registry.afterSceneAwake.GetCount();
    InitializeTextRenderingModule();
    TextRendering::ITextRendering* module = GetTextRenderingModule();
    ASSERT_NE(nullptr, module);
    ASSERT_NE(nullptr, GetPlayerLoopHooks().TextGeneratorCleanup);
    GetPlayerLoopHooks().TextGeneratorCleanup();
    EXPECT_EQ(1, s_Cleanups);
    EXPECT_EQ(deviceListeners + 1, registry.gfxDeviceEvent.GetCount());
    EXPECT_EQ(sceneListeners + 1, registry.afterSceneAwake.GetCount());

    // The slots forward; a missing generator gives null and zero answers.
    module->FlushTextGeneratorCache();
    // The count runs on through the whole test: 1 for this call, 2 after the scene event, 3 after
    // the device shutdown, 4 after the new device and 5 after clean-up.
    EXPECT_EQ(1, s_ModuleFlushes);
    EXPECT_EQ(nullptr, module->GetTextGenerator(TextGeneratorRequest()));
    TextMeshGenerator* none = nullptr;
    EXPECT_EQ(7, module->GetCursorIndexAtPosition(*none, Rectf(), Vector2f(7.0f, 0.0f)));

    // Scene loads and a device going away flush; a new device rebuilds every dynamic font.
    registry.afterSceneAwake.Invoke(0, nullptr, 0);
    EXPECT_EQ(2, s_ModuleFlushes);
    registry.gfxDeviceEvent.Invoke(kGfxDeviceEventShutdown);
    EXPECT_EQ(3, s_ModuleFlushes);
    SetHandMadeDefaultGlyph({4, 4});
    Font* font = NewDynamicFont(16);
    // The font needs cached characters before the device event, or the empty list checked
    // afterwards would prove nothing.
    ASSERT_TRUE(font->ResetCachedTexture());
    const std::vector<uint16_t> text = Utf16("abc");
    ASSERT_TRUE(font->CacheFontForText(text.data(), 3, 0, 0, nullptr, 1.0f));
    ASSERT_EQ(3u, font->GetCharacterRects().size());
    registry.gfxDeviceEvent.Invoke(kGfxDeviceEventInitialize);
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_EQ(4, s_ModuleFlushes);
    // The rebuilt fonts drop their character rectangles, so text meshes must be applied again,
    // once for the whole event.
    EXPECT_EQ(1, s_ModuleMeshRebuilds);

    CleanupTextRenderingModule();
    EXPECT_EQ(nullptr, GetTextRenderingModule());
    EXPECT_EQ(nullptr, GetPlayerLoopHooks().TextGeneratorCleanup);
    EXPECT_EQ(5, s_ModuleFlushes);
    EXPECT_EQ(deviceListeners, registry.gfxDeviceEvent.GetCount());
    EXPECT_EQ(sceneListeners, registry.afterSceneAwake.GetCount());
}

// A second registration must change nothing, or each callback would run twice.
TEST_F(TextRenderingModuleTest, RegisteringTwiceAddsTheCallbacksOnce)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    const EmptyModuleCallbacksForTests empty;
    RegisterTextRenderingModule();
    RegisterTextRenderingModule();
    // These counts are absolute, unlike the starting counts in the test above, so both callback
    // lists must be empty before the first registration.
    EXPECT_EQ(1u, registry.moduleCreateInterface.GetCount());
    EXPECT_EQ(1u, registry.moduleCleanup.GetCount());
}

int32_t s_Allocations = 0;
int32_t s_Frees = 0;

// Counts, then passes the request on to the engine's allocator, so the blocks still come from
// engine memory.
void* CountingAllocate(FT_Memory memory, long size)
{
    ++s_Allocations;
    return GetFreeTypeAllocator().alloc(memory, size);
}

void CountingFree(FT_Memory memory, void* block)
{
    ++s_Frees;
    GetFreeTypeAllocator().free(memory, block);
}

TEST(FreeTypeOnEngineMemory, TheLibraryUsesTheCallersAllocatorRecordAndReturnsEveryBlock)
{
    s_Allocations = s_Frees = 0;
    // A copy of the engine's record with two functions replaced. The realloc entry stays and is
    // not counted; resizing a live block neither opens nor closes one, so the totals can still
    // match.
    FT_MemoryRec_ counting = GetFreeTypeAllocator();
    counting.alloc = &CountingAllocate;
    counting.free = &CountingFree;
    FT_Library library = nullptr;
    ASSERT_EQ(0, InitFreeTypeWithMemory(&library, counting));
    ASSERT_NE(nullptr, library);
    FT_Face face = nullptr;
    // Reads a font from the system, so the test fails on a machine without this file.
    ASSERT_EQ(0, FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face));
    // The default modules include the TrueType driver and the smooth rasteriser.
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 20));
    ASSERT_EQ(0, FT_Load_Char(face, 'A', FT_LOAD_RENDER));
    EXPECT_GT(face->glyph->bitmap.width, 0u);
    // The face is released before its library, and the totals are compared only after both are
    // gone, when no block may be outstanding.
    FT_Done_Face(face);
    EXPECT_EQ(0, DoneFreeTypeWithMemory(library));
    // Without this check, two zero counts would pass as balanced even if the library ignored the
    // record.
    EXPECT_GT(s_Allocations, 0);
    EXPECT_EQ(s_Allocations, s_Frees);
}
}
