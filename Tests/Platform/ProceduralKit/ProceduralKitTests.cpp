/*
 * Drives the procedural kit from package bytes to finished pixels and checks both the results and
 * the error codes. The fixture opens a linker and a render context; a test then pushes packages,
 * selects outputs, links them into an assembly, makes a handle from it and renders. Finished
 * textures come back through a callback that copies them into a map by UID, where the tests read
 * single texels. Renames and constants are settled on the linker before linking, while input
 * values are pushed to the handle between renders. The package and assembly readers are also
 * tested directly with shortened or altered bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "ProceduralKitFixtures.h"
#include "Platform/ProceduralKit/ProceduralGenerators.h"
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Platform/ProceduralKit/ProceduralPackage.h"

using namespace proceduralkit;
using namespace kitfixtures;

namespace
{
// The fixture's own copy of an output. The pixels hold the whole mip chain, 4 bytes a texel, with
// the largest level first.
struct Computed
{
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    int mipCount = 0;
};

// A linker over the pushed packages and a render context that keeps every computed output by UID.
class KitTest : public ::testing::Test
{
protected:
    // The collision callback gets no user pointer and its lambda captures nothing, so it can reach
    // only static storage. The allocation callback is in the same position with the flag below.
    static inline std::vector<std::array<uint32_t, 3>> s_Collisions;
    static inline bool s_FailAllocation = false;

    ProceduralLinkerContext* m_LinkerContext = nullptr;
    ProceduralLinkerHandle* m_Linker = nullptr;
    ProceduralContext* m_Context = nullptr;
    ProceduralHandle* m_Handle = nullptr;
    // A later render of the same UID replaces its entry, while entries of outputs not rendered
    // again keep their old content.
    std::map<uint32_t, Computed> m_Outputs;

    void SetUp() override
    {
        // Statics survive from one test to the next, so both are reset here; otherwise a forced
        // allocation failure would leak into the following test.
        s_Collisions.clear();
        s_FailAllocation = false;
        ASSERT_EQ(SubstanceLinkerOpen(&m_LinkerContext, kProceduralLinkerVersion, 0), kProceduralKitOk);
        // The callback is in place before any package is pushed, because collisions are reported
        // during the push.
        ASSERT_EQ(SubstanceLinkerSetCallback(m_LinkerContext, kProceduralLinkerCallbackUIDCollision,
                                             [](uint32_t kind, uint32_t previous, uint32_t renamed) {
                                                 s_Collisions.push_back({kind, previous, renamed});
                                             }),
                  kProceduralKitOk);
        ASSERT_EQ(SubstanceLinkerCreateHandle(&m_Linker, m_LinkerContext), kProceduralKitOk);
        ProceduralContextCallbacks callbacks;
        // This pointer comes back as the last argument of outputComputed, which is how a lambda
        // without captures finds m_Outputs.
        callbacks.userData = this;
        // A null return plays the part of exhausted memory. Blocks come from malloc because
        // outputComputed gives the pixels back with free.
        callbacks.allocate = [](size_t size, size_t) -> void* { return s_FailAllocation ? nullptr : std::malloc(size); };
        callbacks.outputComputed = [](ProceduralHandle*, uint32_t uid, const ProceduralTextureOutput& output, void* self) {
            EXPECT_EQ(output.format, 0);
            Computed& kept = static_cast<KitTest*>(self)->m_Outputs[uid];
            kept.width = output.width;
            kept.height = output.height;
            kept.mipCount = output.mipCount;
            // The pixels are copied before they are freed, as the callback owns the buffer it is
            // handed. An 8 x 4 output with one level takes 8 * 4 * 4 = 128 bytes.
            kept.pixels.assign(output.pixels, output.pixels + MipChainBytes(output.width, output.height, output.mipCount));
            std::free(output.pixels);
        };
        ASSERT_EQ(ProceduralContextCreate(&m_Context, callbacks), kProceduralKitOk);
    }
    void TearDown() override
    {
        // The handle was made on the context, so it is released first. It is still null in tests
        // that never created one.
        SubstanceHandleRelease(m_Handle);
        ProceduralContextRelease(m_Context);
        SubstanceLinkerClose(m_Linker, m_LinkerContext);
    }

    // A failed ASSERT in this helper and the next two leaves only the helper; the test body
    // carries on after it.
    void Push(const std::vector<uint8_t>& package)
    {
        ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, package.data(), package.size()), kProceduralKitOk);
    }
    // Selections add up on the linker: a second call extends the earlier set instead of replacing
    // it.
    void Select(std::initializer_list<uint32_t> uids)
    {
        for (uint32_t uid : uids)
            ASSERT_EQ(substanceLinkerHandleSelectOutputs(m_Linker, kProceduralSelectOne, uid), kProceduralKitOk);
    }
    // The linked bytes are borrowed from the linker and are not freed here. m_Handle is
    // overwritten, so a test that links again must release the old handle first.
    void LinkAndInit()
    {
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        ASSERT_EQ(substanceLinkerHandleLink(m_Linker, &bytes, &size), kProceduralKitOk);
        ASSERT_EQ(substanceHandleInit(&m_Handle, m_Context, bytes, size, nullptr), kProceduralKitOk);
    }
    // Returns the first error it meets. A refused push returns before anything starts, while a
    // failed start is still followed by the finish, so the handle is not left in the middle of a
    // render.
    uint32_t Render(std::initializer_list<uint32_t> uids)
    {
        const std::vector<uint32_t> list(uids);
        const uint32_t pushed = SubstanceHandlePushOutputs(m_Handle, 0, list.data(), uint32_t(list.size()), 0);
        if (pushed != kProceduralKitOk)
            return pushed;
        const uint32_t started = SubstanceHandleStart(m_Handle, 0);
        SubstanceHandleFinish(m_Handle);
        return started;
    }
    // The handle's index of the input with the identifier, or -1.
    int IndexOf(uint32_t identifier)
    {
        ProceduralInputDesc desc;
        // The number of inputs is not asked for; the loop ends at the first index the handle
        // refuses.
        for (uint32_t i = 0; SubstanceHandleGetInputDesc(m_Handle, i, &desc) == kProceduralKitOk; ++i)
            if (desc.identifier == identifier)
                return int(i);
        return -1;
    }
    // Reads from the start of the buffer, so it reaches only the largest mip level. In an 8 pixel
    // wide output, (7, 3) lies at byte (3 * 8 + 7) * 4 = 124. Row 0 is the bottom row of the
    // picture.
    static std::vector<uint8_t> Texel(const Computed& output, int x, int y)
    {
        const uint8_t* texel = &output.pixels[(size_t(y) * output.width + x) * 4];
        return {texel[0], texel[1], texel[2], texel[3]};
    }
};

TEST(ProceduralPackageTest, WritesReadAndRejectsEveryDamagedForm)
{
    const std::vector<uint8_t> bytes = Package({PaintGraph(), PatternGraph(), PhotoGraph()});
    Assembly read;
    ASSERT_TRUE(ReadPackage(bytes.data(), bytes.size(), read));
    ASSERT_EQ(read.graphs.size(), 3u);
    EXPECT_EQ(read.graphs[1].prototype, "pattern");
    EXPECT_EQ(read.graphs[0].inputs[2].name, "color");
    // Writing the model back must give the same bytes, which catches fields that are read but lost
    // or reordered.
    EXPECT_EQ(WritePackage(read), bytes);

    // Every shortened form, a longer one and a wrong magic fail and leave the model untouched.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        Assembly untouched;
        // The marker 7 would vanish if a failing read cleared or replaced the model before
        // noticing the damage.
        untouched.selected = {7};
        EXPECT_FALSE(ReadPackage(bytes.data(), size, untouched)) << size;
        EXPECT_TRUE(untouched.graphs.empty());
        EXPECT_EQ(untouched.selected, std::vector<uint32_t>{7});
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadPackage(longer.data(), longer.size(), read));
    std::vector<uint8_t> magic = bytes;
    // Flipping one bit makes the first byte differ whatever its value was.
    magic[0] ^= 1;
    EXPECT_FALSE(ReadPackage(magic.data(), magic.size(), read));
    // A package is not an assembly.
    EXPECT_FALSE(ReadAssembly(bytes.data(), bytes.size(), read));
}

TEST_F(KitTest, RendersSelectedOutputsFromInputsAndCountsThem)
{
    Push(Package({PaintGraph()}));
    Select({kPaintColor, kPaintMask});
    LinkAndInit();
    // The counter is not reset per test, so the checks compare against a value taken just before
    // the render.
    const uint64_t before = ProceduralKitComputedOutputCount();
    ASSERT_EQ(Render({kPaintColor, kPaintMask}), kProceduralKitOk);
    EXPECT_EQ(ProceduralKitComputedOutputCount(), before + 2);
    const Computed& color = m_Outputs[kPaintColor];
    EXPECT_EQ(color.width, 8);
    EXPECT_EQ(color.height, 4);
    EXPECT_EQ(color.mipCount, 1);
    // The default colour 1, 0.5, 0, 1 becomes bytes by scaling with 255: 0.5 gives 127.5, rounded
    // to 128. Texel (7, 3) is the last one of the 8 x 4 output.
    EXPECT_EQ(Texel(color, 7, 3), (std::vector<uint8_t>{255, 128, 0, 255}));
    EXPECT_EQ(Texel(m_Outputs[kPaintMask], 0, 0), (std::vector<uint8_t>{64, 64, 64, 255}));

    // Pushed inputs change what is computed; a hint push and a wrong type do not.
    const float blue[4] = {0.0f, 0.0f, 1.0f, 0.5f};
    // As an output size this means 2^1 x 2^0, or 2 x 1 pixels. The same array also serves as the
    // payload of the push with the wrong type.
    const int32_t size[4] = {1, 0, 0, 0};
    const int colorIndex = IndexOf(kPaintColorInput);
    ASSERT_GE(colorIndex, 0);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(SubstanceHandlePushInput(m_Handle, kProceduralPushHint, uint32_t(colorIndex), kProceduralInputFloat4, red, nullptr), kProceduralKitOk);
    EXPECT_EQ(SubstanceHandlePushInput(m_Handle, 0, uint32_t(colorIndex), kProceduralInputFloat4, blue, nullptr), kProceduralKitOk);
    EXPECT_NE(SubstanceHandlePushInput(m_Handle, 0, uint32_t(colorIndex), kProceduralInputInteger, size, nullptr), kProceduralKitOk);
    EXPECT_EQ(SubstanceHandlePushInput(m_Handle, 0, uint32_t(IndexOf(kPaintSize)), kProceduralInputInteger2, size, nullptr), kProceduralKitOk);
    // Index 99 lies far beyond the four inputs of the paint graph.
    EXPECT_NE(SubstanceHandlePushInput(m_Handle, 0, 99, kProceduralInputFloat, blue, nullptr), kProceduralKitOk);
    ASSERT_EQ(Render({kPaintColor}), kProceduralKitOk);
    EXPECT_EQ(m_Outputs[kPaintColor].width, 2);
    EXPECT_EQ(m_Outputs[kPaintColor].height, 1);
    EXPECT_EQ(Texel(m_Outputs[kPaintColor], 1, 0), (std::vector<uint8_t>{0, 0, 255, 128}));

    // Nothing pushed computes nothing; an output not selected is refused.
    const uint64_t after = ProceduralKitComputedOutputCount();
    // The finish inside the last Render left no output requested, so this start succeeds with
    // nothing to do.
    EXPECT_EQ(SubstanceHandleStart(m_Handle, 0), kProceduralKitOk);
    EXPECT_EQ(ProceduralKitComputedOutputCount(), after);
    // This UID belongs to a graph that was never pushed here, so the push of outputs fails and
    // Render returns its code without starting.
    EXPECT_EQ(Render({kPatternChecker}), kProceduralKitNotFound);

    ProceduralHardwareResources resources;
    resources.cpuUsage[0] = 9;
    resources.cpuUsage[1] = 1;
    resources.memoryBudget = 1234;
    ASSERT_EQ(SubstanceHandleSetResources(m_Handle, 0, &resources, nullptr, 0), kProceduralKitOk);
    EXPECT_EQ(ProceduralHandleGetResources(m_Handle)->memoryBudget, 1234u);
    EXPECT_EQ(ProceduralHandleGetResources(m_Handle)->cpuUsage[1], 1);

    // Comes last because the flag stays set for the rest of the test. The error surfaces through
    // the start, which Render returns.
    s_FailAllocation = true;
    EXPECT_EQ(Render({kPaintColor}), kProceduralKitOutOfMemory);
}

TEST_F(KitTest, RenamesCollidingIdentifiersAndKeepsEachGraphOnItsOwnInputs)
{
    Push(Package({PaintGraph()}));
    Push(Package({PaintGraph()}));
    // Four inputs and two outputs of the second copy were renamed, each above every one in use.
    ASSERT_EQ(s_Collisions.size(), 6u);
    // Inputs 11 to 14 are taken, so the copies become 15, 16, 17 and 18 in input order. Outputs
    // count separately: 101 and 102 are taken, so the copies become 103 and 104.
    EXPECT_EQ(s_Collisions[0], (std::array<uint32_t, 3>{kProceduralCollisionInput, kPaintSize, 15}));
    EXPECT_EQ(s_Collisions[2], (std::array<uint32_t, 3>{kProceduralCollisionInput, kPaintColorInput, 17}));
    EXPECT_EQ(s_Collisions[4], (std::array<uint32_t, 3>{kProceduralCollisionOutput, kPaintColor, 103}));
    Select({kPaintColor, 103});
    LinkAndInit();
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Input 17 is the colour of the second copy. Green must therefore reach output 103 alone,
    // while the first copy keeps its default orange.
    ASSERT_EQ(SubstanceHandlePushInput(m_Handle, 0, uint32_t(IndexOf(17)), kProceduralInputFloat4, green, nullptr), kProceduralKitOk);
    ASSERT_EQ(Render({kPaintColor, 103}), kProceduralKitOk);
    EXPECT_EQ(Texel(m_Outputs[kPaintColor], 0, 0), (std::vector<uint8_t>{255, 128, 0, 255}));
    EXPECT_EQ(Texel(m_Outputs[103], 0, 0), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(KitTest, ConstantsLeaveTheInputsAndFixTheirValues)
{
    Push(Package({PaintGraph(), PhotoGraph()}));
    // As a size this gives 2^2 x 2^3, or 4 x 8 pixels, unlike the default 8 x 4, so the render
    // shows that the constant was used.
    const int32_t size[4] = {2, 3, 0, 0};
    EXPECT_EQ(SubstanceLinkerSetConstant(m_Linker, kPaintSize, size), kProceduralKitOk);
    EXPECT_EQ(SubstanceLinkerSetConstant(m_Linker, 999, size), kProceduralKitNotFound);
    // The image input exists, so the answer is that it cannot be made constant, not that it was
    // not found.
    EXPECT_EQ(SubstanceLinkerSetConstant(m_Linker, kPhotoImage, size), kProceduralKitUnsupported);
    EXPECT_EQ(substanceLinkerHandleSelectOutputs(m_Linker, kProceduralSelectOne, 999), kProceduralKitNotFound);
    Select({kPaintColor});
    LinkAndInit();
    // A constant input is gone from the linked handle, whereas the seed, which was not fixed, can
    // still be found.
    EXPECT_EQ(IndexOf(kPaintSize), -1);
    EXPECT_GE(IndexOf(kPaintSeed), 0);
    ASSERT_EQ(Render({kPaintColor}), kProceduralKitOk);
    EXPECT_EQ(m_Outputs[kPaintColor].width, 4);
    EXPECT_EQ(m_Outputs[kPaintColor].height, 8);
}

TEST_F(KitTest, ShufflesChannelsWithLevelsIntoAMipChain)
{
    Push(Package({PaintGraph()}));
    ProceduralShuffleDesc desc;
    // Each channel names a source output, one of its channels, and the values that 0 and 1 map to;
    // 0, 1 copies and 1, 0 inverts.
    desc.channels[0] = {kPaintColor, 0, 0.0f, 1.0f}; // red copied
    desc.channels[1] = {kPaintColor, 1, 1.0f, 0.0f}; // green inverted
    desc.channels[2] = {kPaintMask, 0, 0.0f, 1.0f};  // the mask's grey
    desc.channels[3] = {kPaintMask, 0, 1.0f, 0.0f};  // and inverted as alpha
    desc.useLevels = 1;
    uint32_t uid = 0;
    EXPECT_EQ(SubstanceLinkerCreateShuffledOutput(m_Linker, &uid, 3, 0, 2, desc), kProceduralKitUnsupported);
    // The bad source goes into a copy, so desc stays intact for the call that should succeed.
    ProceduralShuffleDesc missing = desc;
    missing.channels[2].sourceUID = 999;
    EXPECT_EQ(SubstanceLinkerCreateShuffledOutput(m_Linker, &uid, 0, 0, 2, missing), kProceduralKitNotFound);
    ASSERT_EQ(SubstanceLinkerCreateShuffledOutput(m_Linker, &uid, 0, 0, 2, desc), kProceduralKitOk);
    // The new UID is one above the highest output, 102 + 1 = 103, which also shows that the two
    // refused calls used up no UID.
    EXPECT_EQ(uid, kPaintMask + 1);
    // A shuffle renders only when every source is selected.
    Select({kPaintColor});
    LinkAndInit();
    // Only the colour is selected so far, and two of the four channels read the mask.
    EXPECT_EQ(Render({uid}), kProceduralKitNotFound);
    SubstanceHandleRelease(m_Handle);
    // Cleared so that TearDown does not release the old handle again if the second link fails.
    m_Handle = nullptr;
    // Adds the mask to the colour already selected, so the second link has both sources.
    Select({kPaintMask});
    LinkAndInit();
    ASSERT_EQ(Render({uid}), kProceduralKitOk);
    const Computed& shuffled = m_Outputs[uid];
    // 8 x 4 with the whole chain: 8 x 4, 4 x 2, 2 x 1, 1 x 1.
    EXPECT_EQ(shuffled.mipCount, 4);
    // The levels hold 32 + 8 + 2 + 1 = 43 texels, or 172 bytes.
    ASSERT_EQ(shuffled.pixels.size(), (32u + 8 + 2 + 1) * 4);
    // Source bytes are 255 and 128 from the colour and 64 from the mask. Inverted, 128 gives 255 -
    // 128 = 127 and 64 gives 191.
    EXPECT_EQ(Texel(shuffled, 0, 0), (std::vector<uint8_t>{255, 127, 64, 191}));
    // The last four bytes are the 1 x 1 level. Both sources are solid, so scaling down must not
    // change the values.
    const uint8_t* last = &shuffled.pixels[shuffled.pixels.size() - 4];
    EXPECT_EQ((std::vector<uint8_t>(last, last + 4)), (std::vector<uint8_t>{255, 127, 64, 191}));
}

TEST_F(KitTest, PatternsFollowSeedAndTimeAndRepeatExactly)
{
    Push(Package({PatternGraph(), PhotoGraph()}));
    Select({kPatternChecker, kPatternNoise, kPhotoOutput});
    LinkAndInit();
    ASSERT_EQ(Render({kPatternChecker, kPatternNoise, kPhotoOutput}), kProceduralKitOk);
    // Copies, not references: the later renders overwrite the map entries that these are compared
    // with.
    const Computed checker = m_Outputs[kPatternChecker];
    const Computed noise = m_Outputs[kPatternNoise];
    // 16 x 16 in 2 x 2 cells: black at the bottom left, white beside it.
    EXPECT_EQ(Texel(checker, 0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    // With 16 pixels and 2 cells, the first cell covers x = 0 to 7, so x = 8 is the first texel of
    // the next.
    EXPECT_EQ(Texel(checker, 8, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
    // No image pushed: the image output is the tint.
    EXPECT_EQ(Texel(m_Outputs[kPhotoOutput], 3, 3), (std::vector<uint8_t>{255, 255, 255, 255}));

    ASSERT_EQ(Render({kPatternChecker, kPatternNoise}), kProceduralKitOk);
    // The same seed must give the same noise byte for byte; the change from seed 7 to 8 further
    // down must not.
    EXPECT_EQ(m_Outputs[kPatternNoise].pixels, noise.pixels);
    const int32_t seed[4] = {8, 0, 0, 0};
    const float time[4] = {2.0f, 0, 0, 0}; // a half period at 0.25 a second
    ASSERT_EQ(SubstanceHandlePushInput(m_Handle, 0, uint32_t(IndexOf(kPatternSeed)), kProceduralInputInteger, seed, nullptr), kProceduralKitOk);
    ASSERT_EQ(SubstanceHandlePushInput(m_Handle, 0, uint32_t(IndexOf(kPatternTime)), kProceduralInputFloat, time, nullptr), kProceduralKitOk);
    ASSERT_EQ(Render({kPatternChecker, kPatternNoise}), kProceduralKitOk);
    EXPECT_NE(m_Outputs[kPatternNoise].pixels, noise.pixels);
    EXPECT_EQ(Texel(m_Outputs[kPatternChecker], 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));

    // An image input is sampled with its rows top first.
    const uint8_t image[2 * 2 * 4] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    // The struct only points at the pixels, so the array has to stay alive until the render has
    // finished.
    ProceduralImageInput picture{image, 2, 2};
    ASSERT_EQ(SubstanceHandlePushInput(m_Handle, 0, uint32_t(IndexOf(kPhotoImage)), kProceduralInputImage, &picture, nullptr), kProceduralKitOk);
    ASSERT_EQ(Render({kPhotoOutput}), kProceduralKitOk);
    const Computed& photo = m_Outputs[kPhotoOutput];
    // Output row 0 is the bottom, so the first texel shows the image's bottom left, 30, and the
    // last one its top right, 20.
    EXPECT_EQ(Texel(photo, 0, 0)[0], 30);
    EXPECT_EQ(Texel(photo, photo.width - 1, photo.height - 1)[0], 20);
    // The finish forgot the lent pixels: a render without a new push sees no image.
    ASSERT_EQ(Render({kPhotoOutput}), kProceduralKitOk);
    EXPECT_EQ(Texel(m_Outputs[kPhotoOutput], 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_F(KitTest, RefusesBadCallsWithErrorCodes)
{
    ProceduralLinkerContext* context = nullptr;
    EXPECT_EQ(SubstanceLinkerOpen(&context, 1, 0), kProceduralKitWrongVersion);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(SubstanceLinkerSetCallback(m_LinkerContext, 3, nullptr), kProceduralKitInvalidArgument);
    // The five bytes not listed are zero, as the language fills them in.
    const uint8_t junk[8] = {1, 2, 3};
    EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, junk, sizeof(junk)), kProceduralKitInvalidData);
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    // The refused push added no graph and nothing is selected, so there is nothing to link.
    EXPECT_EQ(substanceLinkerHandleLink(m_Linker, &bytes, &size), kProceduralKitNotFound);
    EXPECT_EQ(substanceHandleInit(&m_Handle, m_Context, junk, sizeof(junk), nullptr), kProceduralKitInvalidData);
    // A failed init must leave the handle null, because TearDown releases whatever is stored
    // there.
    EXPECT_EQ(m_Handle, nullptr);
    ProceduralContext* noAllocator = nullptr;
    // Default callbacks name no allocate function, and the context is refused at creation instead
    // of failing at the first render.
    EXPECT_EQ(ProceduralContextCreate(&noAllocator, ProceduralContextCallbacks{}), kProceduralKitInvalidArgument);

    // A linked assembly reads back and is refused cut short.
    Push(Package({PaintGraph()}));
    Select({kPaintColor});
    ASSERT_EQ(substanceLinkerHandleLink(m_Linker, &bytes, &size), kProceduralKitOk);
    Assembly assembly;
    ASSERT_TRUE(ReadAssembly(bytes, size, assembly));
    // The bytes still belong to the linker, so they are copied into a vector for the comparison
    // with the rewritten assembly.
    EXPECT_EQ(WriteAssembly(assembly), std::vector<uint8_t>(bytes, bytes + size));
    EXPECT_FALSE(ReadAssembly(bytes, size - 1, assembly));
}
} // namespace
