// The substance system with its thread: materials queued, linked and rendered by our kit on the
// substance thread and their pixels brought back into the output textures; the cache files a
// later run reads instead of computing; the command queue, the integration limit per update and
// the memory budget tables.
#include <stdlib.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ProceduralTestSupport.h"
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Archive/Lz4Codec.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/ProceduralWorkHooks.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Graphics/Procedural/ProceduralCacheFile.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstanceLinking.h"
#include "Runtime/Graphics/Procedural/SubstancePackageData.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Tests/Platform/ProceduralKit/ProceduralKitFixtures.h"

namespace
{
using namespace kitfixtures;

// Fixture for the tests that need the running system. A test builds materials with the helpers,
// which queues their work as they awake, then calls WaitForAll and looks at the flags, the runtime
// data and the uploads the test device has recorded. The kit's counters run on across tests, so
// the tests compare differences, not totals.
class SubstanceSystemTest : public ProceduralTest
{
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        InstallSubstanceSystem();
    }
    void TearDown() override
    {
        // The queue is drained before the base class tears down, so no link or render is still
        // under way then. The system is uninstalled last and is therefore still reachable while
        // the base class works.
        GetSubstanceSystem()->WaitForAll(nullptr);
        ProceduralTest::TearDown();
        UninstallSubstanceSystem();
        // The root is set in OpenCache alone, so a test without a cache leaves the caching manager
        // and the disk as they are.
        if (!m_CacheRoot.empty())
        {
            // The manager is replaced before the folder is removed, so that the current one does
            // not refer to a directory that is gone.
            CreateCachingManager("");
            std::filesystem::remove_all(m_CacheRoot);
        }
    }

    // A download cache of its own for the test.
    std::string OpenCache()
    {
        // The file system may already exist from an earlier test in the same process, and TearDown
        // does not remove it, so it is created just when missing.
        if (!IsFileSystemCreated())
            CreateFileSystem();
        // mkdtemp writes the unique name over the six X characters in place, so the pattern has to
        // be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/vorna-procedural-cache-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        m_CacheRoot = pattern;
        CreateCachingManager((m_CacheRoot + "/Library/VornaCache").c_str());
        // The index is awaited here so that a test starts its first material on a cache that is
        // ready.
        GetCachingManager().GetCurrentCache().WaitForIndex();
        return m_CacheRoot;
    }

    // The paint graph's two outputs: the colour, taking its alpha from the mask's grey, and the mask.
    ProceduralMaterial* NewPaintMaterial(SubstanceArchive* archive, int32_t loadingBehavior = kProceduralLoadingGenerate,
                                         const Hash128& hash = Hash128(), uint32_t extraFlags = 0)
    {
        ProceduralTexture* color = NewTexture(kPaintColor, 1, 1);
        // Alpha source 2 is what brings the mask's grey into the colour: the uploaded texel ends
        // in 64, the mask's value, although the input colour has an alpha of 1.
        color->GetOutputDesc().alphaSource = 2;
        ProceduralTexture* mask = NewTexture(kPaintMask, 2, 3);
        // Formats 1 and 3 are generated as RGBA32, the kit's one format.
        color->AwakeFromLoadOnLoadingThread();
        mask->AwakeFromLoadOnLoadingThread();
        ProceduralMaterial* material = NewBlankMaterial();
        material->Reset();
        material->SetName("paint");
        // The prototype name selects the graph inside the package, which matters when one archive
        // holds several. It also decides whether two materials repeat a prototype and need a
        // second push.
        material->SetPrototypeName("paint");
        material->SetSubstancePackage(archive);
        material->GetTextures() = {PPtr<ProceduralTexture>(color), PPtr<ProceduralTexture>(mask)};
        SubstanceInput input = MakeInput("color", kSubstanceFloat4, kSubstanceInputPush);
        // The input is tied to the graph by this identifier. One that the linked assembly does not
        // know fails the material, as the test with identifier 999 shows.
        input.internalIdentifier = kPaintColorInput;
        // Red 1, green 0.5 and blue left at 0 become the bytes 255, 128 and 0 that the tests look
        // for; 0.5 * 255 is 127.5, rounded up.
        input.value.scalar[0] = 1.0f;
        input.value.scalar[1] = 0.5f;
        input.value.scalar[3] = 1.0f;
        // The colour alone is listed as altered, so a later change of this input computes one
        // output again and not the mask.
        input.alteredTexturesUID = {kPaintColor};
        material->GetInputs() = {input};
        material->SetLoadingBehavior(loadingBehavior);
        // As a read leaves it: every output to be made, every input to be pushed.
        material->SetFlags(kProceduralReadable | kProceduralRegenerateAll | extraFlags);
        material->SetContentHash(hash);
        // Awaking comes last because it queues the link: the system is busy as soon as this helper
        // returns. Package, textures, inputs, flags and hash must be in place by then.
        material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return material;
    }
    SubstanceArchive* PaintArchive()
    {
        const std::vector<uint8_t> bytes = Package({PaintGraph()});
        return NewArchive(std::string(bytes.begin(), bytes.end()));
    }
    // A material of the pattern graph making its checker, awake.
    ProceduralMaterial* NewPatternMaterial(SubstanceArchive* archive)
    {
        // This material has no inputs and one output. It exists to put a second prototype next to
        // paint in the same package.
        ProceduralTexture* checker = NewTexture(kPatternChecker, 1, 1);
        checker->AwakeFromLoadOnLoadingThread();
        ProceduralMaterial* material = NewBlankMaterial();
        material->Reset();
        material->SetName("pattern");
        material->SetPrototypeName("pattern");
        material->SetSubstancePackage(archive);
        material->GetTextures() = {PPtr<ProceduralTexture>(checker)};
        material->SetLoadingBehavior(kProceduralLoadingGenerate);
        material->SetFlags(kProceduralReadable | kProceduralRegenerateAll);
        material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return material;
    }
    // A material of the photo graph whose image input is the texture, awake.
    ProceduralMaterial* NewPhotoMaterial(SubstanceArchive* archive, Texture2D* texture)
    {
        ProceduralTexture* output = NewTexture(kPhotoOutput, 1, 1);
        output->AwakeFromLoadOnLoadingThread();
        SubstanceInput input = MakeInput("picture", kSubstanceImage, kSubstanceInputPush);
        input.internalIdentifier = kPhotoImage;
        // The texture is passed by reference in the input's value. Its pixels are needed when the
        // material is rendered, so the texture has to live until WaitForAll has returned.
        input.value.texture = PPtr<Texture2D>(texture);
        input.alteredTexturesUID = {kPhotoOutput};
        return NewMaterial(archive, {output}, {input}, kProceduralLoadingGenerate, kProceduralRegenerateAll);
    }
    SubstanceArchive* PhotoArchive()
    {
        const std::vector<uint8_t> bytes = Package({PhotoGraph()});
        return NewArchive(std::string(bytes.begin(), bytes.end()));
    }
    // The index follows the order in which the helper listed the textures: for a paint material 0
    // is the colour and 1 the mask.
    ProceduralTexture* Output(ProceduralMaterial& material, size_t index) { return material.GetTextures()[index].Get(); }
    // Level 0's first texel of the texture's last upload.
    std::vector<uint8_t> UploadedTexel(const ProceduralTexture& texture)
    {
        // The search runs from the newest upload backwards, so after a second render the new
        // pixels are found and not those of the first.
        for (auto it = m_Device.uploads.rbegin(); it != m_Device.uploads.rend(); ++it)
            if (it->texture == texture.GetTextureID())
                return std::vector<uint8_t>(it->bytes.begin(), it->bytes.begin() + 4);
        // A texture that was never uploaded gives an empty vector, which makes a comparison with
        // four bytes fail instead of reading past the end.
        return {};
    }

    // Empty until OpenCache has made the folder; TearDown takes that as the sign that there is
    // nothing to delete.
    std::string m_CacheRoot;
};

// Follows one material through the whole path: queued on awaking, linked, rendered, uploaded, then
// rendered again after an input change. The counts of computed outputs show how much work each
// pass caused.
TEST_F(SubstanceSystemTest, MaterialIsLinkedRenderedOnTheThreadAndItsTexturesTakeTheKitsPixels)
{
    ProceduralLog log;
    // Taken before the material exists, since the substance thread may begin to compute at any
    // moment after it has been queued.
    const uint64_t computed = ProceduralKitComputedOutputCount();
    ProceduralMaterial* material = NewPaintMaterial(PaintArchive());
    EXPECT_TRUE(GetSubstanceSystem()->IsBusy());
    GetSubstanceSystem()->WaitForAll(nullptr);
    EXPECT_FALSE(GetSubstanceSystem()->IsBusy());

    EXPECT_EQ(0u, material->GetFlags() & kProceduralFailed);
    EXPECT_EQ(0, material->GetPendingGenerations());
    // The handle is the product of the link, so a null one would mean that the material had not
    // got as far as rendering.
    EXPECT_NE(nullptr, material->GetSubstanceHandle());
    // One computation for the colour and one for the mask. Reading the mask for the colour's alpha
    // costs no third.
    EXPECT_EQ(computed + 2, ProceduralKitComputedOutputCount());
    ProceduralTexture* color = Output(*material, 0);
    ProceduralTexture* mask = Output(*material, 1);
    EXPECT_TRUE(color->HasGeneratedPixels());
    EXPECT_EQ(kProceduralUploadGenerated, color->GetOutputDesc().uploadState);
    // 8 x 4 with its chain; the colour's alpha is the mask's grey, and so is the mask's own (a
    // grey alpha source without another output is the output's red).
    EXPECT_EQ((std::vector<uint8_t>{255, 128, 0, 64}), UploadedTexel(*color));
    EXPECT_EQ((std::vector<uint8_t>{64, 64, 64, 64}), UploadedTexel(*mask));
    std::vector<ColorRGBA32> pixels(8 * 4);
    ASSERT_TRUE(color->GetPixels32(pixels.data()));
    // Index 31 is column 7 of row 3, the last texel of the 8 x 4 level. Together with the first
    // texel checked above, it shows that the level was filled to its end.
    EXPECT_EQ(ColorRGBA32(255, 128, 0, 64), pixels[31]);
    EXPECT_EQ(0, log.Count("Error"));

    // A changed input renders again the outputs it alters and those taking alpha from them.
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // A second request while the first is still queued joins it: one render, one pending generation.
    material->SetInputValueByName("color", blue, 0);
    material->QueueRegeneration();
    material->QueueRegeneration();
    EXPECT_EQ(1, material->GetPendingGenerations());
    GetSubstanceSystem()->WaitForAll(nullptr);
    EXPECT_EQ(0, material->GetPendingGenerations());
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 64}), UploadedTexel(*color));
    // Two outputs from the first render and one from the second. The two queued requests were
    // merged, and the mask was not computed again although its grey, 64, is still the colour's
    // alpha.
    EXPECT_EQ(computed + 3, ProceduralKitComputedOutputCount());
}

// Both materials are queued before the first wait, so they are linked in one batch. The test then
// checks that they share the handle without sharing input values or outputs.
TEST_F(SubstanceSystemTest, TwoMaterialsOfOnePrototypeLinkTogetherAndKeepTheirOwnInputs)
{
    SubstanceArchive* archive = PaintArchive();
    ProceduralMaterial* orange = NewPaintMaterial(archive);
    ProceduralMaterial* green = NewPaintMaterial(archive);
    const float value[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    green->SetInputValueByName("color", value, 0);
    // The progress counts the two link requests, scaled.
    float fraction = 0.0f;
    SubstanceWaitProgress progress;
    progress.scale = 0.5f;
    progress.output = &fraction;
    // Two requests of two are done, a fraction of 1, and the scale of 0.5 makes the written value
    // 0.5. A caller can thus give the wait a part of a longer progress bar.
    GetSubstanceSystem()->WaitForAll(&progress);
    EXPECT_EQ(2, progress.total);
    EXPECT_EQ(2, progress.done);
    EXPECT_FLOAT_EQ(0.5f, fraction);
    // One link: the package pushed again for the repeated prototype, its identifiers renamed.
    ASSERT_NE(nullptr, orange->GetSubstanceHandle());
    EXPECT_EQ(orange->GetSubstanceHandle(), green->GetSubstanceHandle());
    EXPECT_EQ(2u, GetSubstanceSystem()->GetHandleUsers(orange->GetSubstanceHandle()).size());
    // Both materials come from the same graph and would have equal output identifiers. Within one
    // assembly they must differ, or a rendered output could not be matched to its own material.
    EXPECT_NE(green->GetRuntimeData().outputs[0].sourceUID, orange->GetRuntimeData().outputs[0].sourceUID);
    EXPECT_EQ((std::vector<uint8_t>{255, 128, 0, 64}), UploadedTexel(*Output(*orange, 0)));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 64}), UploadedTexel(*Output(*green, 0)));
}

// The pushes needed equal the highest number of times one prototype occurs in the batch. With
// paint three times and pattern once, the first push serves paint and pattern, and two more serve
// the repeated paints.
TEST_F(SubstanceSystemTest, APackageIsPushedOncePerLinkAndAgainForEveryRepeatedPrototype)
{
    const std::vector<uint8_t> bytes = Package({PaintGraph(), PatternGraph()});
    const struct
    {
        const char* what;
        std::vector<const char*> prototypes;
        uint64_t pushes;
    } cases[] = {
        {"one material", {"paint"}, 1},
        {"two prototypes", {"paint", "pattern"}, 1},
        {"one prototype twice", {"paint", "paint"}, 2},
        {"one prototype three times beside another", {"paint", "pattern", "paint", "paint"}, 3},
    };
    for (const auto& row : cases)
    {
        // A new archive for each row keeps the rows apart, so nothing held by the package of an
        // earlier row can lower the count.
        SubstanceArchive* archive = NewArchive(std::string(bytes.begin(), bytes.end()));
        std::vector<ProceduralMaterial*> materials;
        // Read before the row's materials are made, because their awaking already queues the link
        // that pushes the package.
        const uint64_t pushed = ProceduralKitPushedPackageCount();
        for (const char* prototype : row.prototypes)
            materials.push_back(std::string(prototype) == "paint" ? NewPaintMaterial(archive) : NewPatternMaterial(archive));
        GetSubstanceSystem()->WaitForAll(nullptr);
        EXPECT_EQ(row.pushes, ProceduralKitPushedPackageCount() - pushed) << row.what;
        for (ProceduralMaterial* material : materials)
        {
            EXPECT_EQ(0u, material->GetFlags() & kProceduralFailed) << row.what;
            // Whatever the number of pushes, the row must end in a single link, so the handle of
            // the first material is compared with that of the others.
            EXPECT_EQ(materials[0]->GetSubstanceHandle(), material->GetSubstanceHandle()) << row.what;
            EXPECT_TRUE(Output(*material, 0)->HasGeneratedPixels()) << row.what;
        }
    }
}

// The table crosses the input's name with the constant flag. The flag alone does not excuse an
// unknown input, as the second row shows, and neither does a special name without the flag, as the
// third does.
TEST_F(SubstanceSystemTest, InputsTheLinkedAssemblyLacksFailTheMaterialUnlessTheyAreSizeOrSeedMadeConstant)
{
    SubstanceArchive* archive = PaintArchive();
    const struct
    {
        const char* name;
        uint32_t flags;
        bool fails;
    } cases[] = {
        {"shine", 0, true},
        {"shine", kProceduralConstantSpecialInputs, true},
        {"$outputsize", 0, true},
        {"$outputsize", kProceduralConstantSpecialInputs, false},
        {"$randomseed", kProceduralConstantSpecialInputs, false},
    };
    for (const auto& row : cases)
    {
        // The log is made anew for each row, so the expected count of 1 or 0 is that row's own.
        ProceduralLog log;
        SubstanceInput input = MakeInput(row.name, kSubstanceInteger2);
        // An identifier that the paint graph does not have, so the lookup in the linked assembly
        // finds nothing, whatever the input is called.
        input.internalIdentifier = 999;
        ProceduralTexture* mask = NewTexture(kPaintMask, 2, 3);
        mask->AwakeFromLoadOnLoadingThread();
        ProceduralMaterial* material =
            NewMaterial(archive, {mask}, {input}, kProceduralLoadingGenerate, kProceduralReadable | kProceduralRegenerateAll | row.flags);
        GetSubstanceSystem()->WaitForAll(nullptr);
        EXPECT_EQ(row.fails, (material->GetFlags() & kProceduralFailed) != 0) << row.name << " " << row.flags;
        EXPECT_EQ(row.fails ? 1 : 0, log.Count("Failed to pack substances (SubstanceInputDesc)")) << row.name << " " << row.flags;
        // A failed material must not fill its texture, while a tolerated missing input must not
        // keep the mask from being rendered.
        EXPECT_EQ(!row.fails, mask->HasGeneratedPixels()) << row.name << " " << row.flags;
    }
}

TEST_F(SubstanceSystemTest, ABakeAndDiscardMaterialIsLeftOutOfTheLinkAndKeepsNoLinkedData)
{
    SubstanceArchive* archive = PaintArchive();
    ProceduralMaterial* linked = NewPaintMaterial(archive);
    ProceduralMaterial* baked = NewPaintMaterial(archive, kProceduralLoadingBakeAndDiscard);
    // Queued by hand so that the material does reach the link request, whatever awaking does for
    // this loading behaviour. The linking itself then has to leave it out.
    GetSubstanceSystem()->QueueLink(*baked);
    GetSubstanceSystem()->WaitForAll(nullptr);
    EXPECT_NE(nullptr, linked->GetRuntimeData().linkedData);
    EXPECT_EQ(nullptr, baked->GetRuntimeData().linkedData);
    EXPECT_EQ(nullptr, baked->GetSubstanceHandle());
    // Being left out is not an error: the material has no handle and no linked data, yet its
    // failed flag stays clear.
    EXPECT_EQ(0u, baked->GetFlags() & kProceduralFailed);
}

// Covers results that come back for a texture which no longer exists. The material's pending count
// must still reach 0, or it would wait forever for the lost output.
TEST_F(SubstanceSystemTest, AnOutputTextureDestroyedMidRenderIsSkippedAndTheOtherStillFilled)
{
    ProceduralLog log;
    ProceduralMaterial* material = NewPaintMaterial(PaintArchive());
    ProceduralTexture* color = Output(*material, 0);
    // The texture is taken off the fixture's list before it is destroyed, so that the list does
    // not keep a dangling pointer for the teardown.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), color));
    // The work has been queued but not waited for, so the texture disappears between the request
    // and the arrival of its pixels.
    DestroySingleObject(color);
    GetSubstanceSystem()->WaitForAll(nullptr);
    EXPECT_FALSE(GetSubstanceSystem()->IsBusy());
    EXPECT_EQ(0, material->GetPendingGenerations());
    EXPECT_EQ((std::vector<uint8_t>{64, 64, 64, 64}), UploadedTexel(*Output(*material, 1)));
}

TEST_F(SubstanceSystemTest, ImageInputsArriveTopRowFirstAndATextureWithoutPixelsOrUndecodableAsRed)
{
    SubstanceArchive* archive = PhotoArchive();
    auto* picture = Keep(static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    picture->Reset();
    ASSERT_TRUE(picture->Allocate(2, 2, kTexFormatRGBA32, 0, 1, 1, nullptr));
    // Rows bottom first: 10, 20 at the bottom, 30, 40 at the top.
    const float reds[4] = {10, 20, 30, 40};
    // The column is i % 2 and the row i / 2, so i = 0 and 1 fill the bottom row with 10 and 20,
    // and i = 2 and 3 the top row with 30 and 40.
    for (int32_t i = 0; i < 4; ++i)
        picture->SetPixel(0, i % 2, i / 2, ColorRGBAf(reds[i] / 255.0f, 0.0f, 0.0f, 1.0f));
    // Reset but not allocated, so the texture has no pixels in RAM that could be lent to the kit.
    auto* empty = Keep(static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    empty->Reset();
    empty->SetName("empty");
    // Pixels in RAM in a compressed format the CPU cannot decode.
    auto* compressed = Keep(static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    compressed->Reset();
    ASSERT_TRUE(compressed->Allocate(4, 4, kTexFormatDXT1, 0, 1, 1, nullptr));

    ProceduralLog log;
    std::vector<ProceduralMaterial*> materials;
    // All three are rendered in one wait, so an unusable image must neither stop nor change the
    // material beside it.
    for (Texture2D* texture : {picture, empty, compressed})
        materials.push_back(NewPhotoMaterial(archive, texture));
    GetSubstanceSystem()->WaitForAll(nullptr);
    // 256 x 256 (no size input): the bottom-left texel samples the picture's bottom row (its alpha
    // the grey of its red, the default alpha source).
    EXPECT_EQ((std::vector<uint8_t>{10, 0, 0, 10}), UploadedTexel(*Output(*materials[0], 0)));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), UploadedTexel(*Output(*materials[1], 0)));
    EXPECT_EQ(1, log.Count("ProceduralMaterial(material): Unexpected error (Texture input is not in RAM), try a reimport"));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), UploadedTexel(*Output(*materials[2], 0)));
    EXPECT_EQ(1, log.Count("ProceduralMaterial(material): Texture input is compressed in undecompressable format, you should switch it to "
                           "RAW, then reimport the material"));

    // An image input past the material's image records is reported and pushes nothing: the
    // output is made without an image (the kit's white), never from the pixels the last render lent.
    const uint64_t computed = ProceduralKitComputedOutputCount();
    ProceduralMaterialData& data = materials[0]->GetRuntimeData();
    // The input still refers to an image record, but the list is now empty, so its index lies past
    // the end.
    data.inputImages.clear();
    // No input value has changed since the last render, so without this flag the output would have
    // no reason to be made again.
    data.flags |= kProceduralRegenerateAll;
    materials[0]->QueueRegeneration();
    GetSubstanceSystem()->WaitForAll(nullptr);
    EXPECT_EQ(1, log.Count("Failed to apply substance input image Material(material) Error Code (0)"));
    // The output is computed once more despite the reported error. The white texel below is
    // therefore a new result and not what the first render left.
    EXPECT_EQ(computed + 1, ProceduralKitComputedOutputCount());
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), UploadedTexel(*Output(*materials[0], 0)));
}

// The tests of the budget read the kit's own resource records. Their pointers are kept across
// updates, so the values show what the queued commands did to a living handle.
TEST_F(SubstanceSystemTest, TheRenderingHandleHasTheActiveBudgetAndTheOneBeforeItFallsToItsInactiveLevel)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    SubstanceArchive* archive = PaintArchive();
    ProceduralMaterial* first = NewPaintMaterial(archive);
    system.WaitForAll(nullptr);
    SubstanceLinkedData* firstLinked = first->GetRuntimeData().linkedData;
    ASSERT_NE(nullptr, firstLinked);
    const ProceduralHardwareResources* firstResources = ProceduralHandleGetResources(firstLinked->handle);
    // A link is followed by a budget update, which leaves the handle at its inactive level (one
    // byte); its next render makes it the active owner.
    EXPECT_EQ(1u, firstResources->memoryBudget);
    first->QueueRegeneration();
    system.WaitForAll(nullptr);
    EXPECT_EQ(64ull << 20, firstResources->memoryBudget);
    uint8_t table[32];
    FillSubstanceCPUTable(0, Thread::GetProcessorCount(), table);
    EXPECT_TRUE(std::equal(table, table + 32, firstResources->cpuUsage));

    // Level 1 keeps the kit on the first CPU; the new render takes the budget from the first handle.
    system.SetBudgetLevel(1);
    ProceduralMaterial* second = NewPaintMaterial(archive);
    system.WaitForAll(nullptr);
    SubstanceLinkedData* secondLinked = second->GetRuntimeData().linkedData;
    ASSERT_NE(nullptr, secondLinked);
    // The second material was queued after the first link had ended, so it got a link of its own.
    // Two handles are needed to see the budget pass from one to the other.
    ASSERT_NE(firstLinked, secondLinked);
    const ProceduralHardwareResources* secondResources = ProceduralHandleGetResources(secondLinked->handle);
    EXPECT_EQ(1u, firstResources->memoryBudget);
    second->QueueRegeneration();
    system.WaitForAll(nullptr);
    EXPECT_EQ(1u, firstResources->memoryBudget);
    EXPECT_EQ(64ull << 20, secondResources->memoryBudget);
    // At level 1 the first entry is 9 and the other 31 are 1, the same table that
    // FillSubstanceCPUTable gives in the budget test.
    EXPECT_EQ(9, secondResources->cpuUsage[0]);
    EXPECT_EQ(31, std::count(secondResources->cpuUsage + 1, secondResources->cpuUsage + 32, 1));

    // Each bump raises the active level; a level past 3 (one byte) is given 64 MiB.
    for (const uint64_t bytes : {128ull << 20, 256ull << 20, 0ull, 64ull << 20})
    {
        // The level starts at 0 and goes up by one per call: level 1 gives 128 MiB, level 2 gives
        // 256 MiB, level 3 gives 0. Level 4 would be one byte by the table, and the handle is
        // given 64 MiB instead.
        system.SetMemoryBudget(secondLinked, true, true);
        EXPECT_EQ(bytes, secondResources->memoryBudget);
    }
    // The level itself stays at 4 after the fourth bump. The 64 MiB are a replacement for its one
    // byte, not a return to level 0.
    EXPECT_EQ(4, secondLinked->budgetLevels[0]);

    // Two budget updates for one linked data before the next update are one command, which sets
    // the handle's inactive budget.
    system.QueueSubstance(*second, true);
    system.QueueSubstance(*second, true);
    size_t updates = 0;
    // The outgoing queue is inspected before WaitForAll, while the commands are still in it;
    // afterwards there would be nothing left to count.
    for (size_t i = 0; i < system.GetOutgoingQueue().Size(); ++i)
        updates += system.GetOutgoingQueue()[i].type == kSubstanceUpdateBudget ? 1 : 0;
    EXPECT_EQ(1u, updates);
    system.WaitForAll(nullptr);
    EXPECT_EQ(1u, secondResources->memoryBudget);
}

// Linked data saved in the package can serve later materials without a copy. The test compares
// addresses and not contents, since a new link of the same graph would yield the same size.
TEST_F(SubstanceSystemTest, ASingleMaterialMarkedToStoreItsLinkedDataLeavesItInThePackageForTheNext)
{
    ProceduralLog log;
    SubstanceArchive* archive = PaintArchive();
    ProceduralMaterial* first = NewPaintMaterial(archive, kProceduralLoadingGenerate, Hash128(), kProceduralStoreLinkedData);
    GetSubstanceSystem()->WaitForAll(nullptr);
    SubstancePackageData* package = first->GetRuntimeData().packageData;
    ASSERT_NE(nullptr, package);
    ASSERT_TRUE(package->HasLinkedData("paint"));
    size_t size = 0;
    // This address is the reference for the rows below: equal pointers mean that the material uses
    // the package's bytes, different ones that it has its own.
    const uint8_t* stored = package->GetLinkedData("paint", &size);
    const struct
    {
        const char* what;
        uint32_t flags;
        bool stored;
    } cases[] = {{"the material that stored them", 0, true}, {"a later marked one", kProceduralStoreLinkedData, true}, {"one unmarked", 0, false}};
    for (const auto& row : cases)
    {
        // The first row, with no flags but stored data expected, stands for the material made
        // above. The other rows make a new one with the flags of the row.
        ProceduralMaterial* material =
            row.flags == 0 && row.stored ? first : NewPaintMaterial(archive, kProceduralLoadingGenerate, Hash128(), row.flags);
        GetSubstanceSystem()->WaitForAll(nullptr);
        const SubstanceLinkedData* linked = material->GetRuntimeData().linkedData;
        ASSERT_NE(nullptr, linked) << row.what;
        EXPECT_EQ(row.stored, linked->linkedBytes == stored) << row.what;
        // The ownership mark must agree with the address. It tells whether the bytes belong to the
        // package, and so whether the linked data may free them.
        EXPECT_EQ(row.stored, linked->ownedByPackage) << row.what;
        EXPECT_EQ(size, linked->linkedSize) << row.what;
        EXPECT_EQ((std::vector<uint8_t>{255, 128, 0, 64}), UploadedTexel(*Output(*material, 0))) << row.what;
    }
    // A key stored once is not stored again, with the warning.
    EXPECT_FALSE(package->SaveLinkedData("paint", "x", 1));
    EXPECT_EQ(stored, package->GetLinkedData("paint", nullptr));
    // The log covers the whole test, so this one warning is that of the direct call above. The
    // second marked material took the stored data without trying to save again.
    EXPECT_EQ(1, log.Count("Trying to save linked substance data to a package that already has it"));
    EXPECT_EQ(0, log.Count("Failed to save SBSBIN data"));
    EXPECT_EQ(0, log.Count("Error"));
}

// A failed push must end the wait as a success does, leaving the material marked as failed and its
// texture with the placeholder.
TEST_F(SubstanceSystemTest, APackageTheKitCannotReadFailsTheMaterialWithTheMessage)
{
    ProceduralLog log;
    ProceduralMaterial* material = NewPaintMaterial(NewArchive("not a package"));
    GetSubstanceSystem()->WaitForAll(nullptr);
    EXPECT_NE(0u, material->GetFlags() & kProceduralFailed);
    EXPECT_EQ(1, log.Count("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"));
    EXPECT_EQ(kProceduralUploadPlaceholder, Output(*material, 0)->GetOutputDesc().uploadState);
}

TEST_F(SubstanceSystemTest, ASecondMaterialOfTheSameHashReadsTheCacheInsteadOfComputing)
{
    const std::string root = OpenCache();
    Hash128 hash;
    // Gives 16 different bytes. The last is 15 * 17 + 1 = 256, which wraps to 0 in a byte.
    for (int i = 0; i < 16; ++i)
        hash.u8[i] = uint8_t(i * 17 + 1);
    SubstanceArchive* archive = PaintArchive();
    ProceduralMaterial* first = NewPaintMaterial(archive, kProceduralLoadingCache, hash);
    GetSubstanceSystem()->WaitForAll(nullptr);
    const std::string folder = GetCacheFolderName(hash).c_str();
    size_t files = 0;
    // A file counts just when its own directory has the name derived from the hash. The walk
    // starts at the root, so the test does not depend on the folders between.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        files += entry.path().extension() == ".cache" && entry.path().parent_path().filename() == folder ? 1 : 0;
    EXPECT_EQ(2u, files);
    // Cache files stay out of device backups.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.path().extension() != ".cache")
            continue;
        uint8_t mark = 0;
        // On success getxattr returns the length of the attribute, here one byte, and -1 if the
        // file has none. The value has to be 1 as well.
        EXPECT_EQ(1, getxattr(entry.path().c_str(), "user.com.apple.MobileBackup", &mark, 1)) << entry.path();
        EXPECT_EQ(1, mark) << entry.path();
    }

    const uint64_t computed = ProceduralKitComputedOutputCount();
    ProceduralMaterial* second = NewPaintMaterial(archive, kProceduralLoadingCache, hash);
    GetSubstanceSystem()->WaitForAll(nullptr);
    // An unchanged count is the proof that both outputs came from the files: equal pixels alone
    // would also result from rendering again.
    EXPECT_EQ(computed, ProceduralKitComputedOutputCount());
    EXPECT_EQ(0, second->GetPendingGenerations());
    EXPECT_EQ(UploadedTexel(*Output(*first, 0)), UploadedTexel(*Output(*second, 0)));
    EXPECT_EQ((std::vector<uint8_t>{64, 64, 64, 64}), UploadedTexel(*Output(*second, 1)));

    // A file one byte too long is deleted before anything is allocated for it and its output is
    // computed again; the other output still comes from its file.
    std::string maskFile;
    // The file name is the output's identifier in decimal, so the mask's file can be found without
    // knowing its folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().filename() == std::to_string(kPaintMask) + ".cache")
            maskFile = entry.path().string();
    ASSERT_FALSE(maskFile.empty());
    // The temporary stream is closed at the end of the statement, so the extra byte has reached
    // the file before the third material is queued.
    std::ofstream(maskFile, std::ios::binary | std::ios::app).put('\0');
    ProceduralMaterial* third = NewPaintMaterial(archive, kProceduralLoadingCache, hash);
    GetSubstanceSystem()->WaitForAll(nullptr);
    // One output more than before: the mask is computed, and the colour, whose file is intact, is
    // not.
    EXPECT_EQ(computed + 1, ProceduralKitComputedOutputCount());
    EXPECT_EQ((std::vector<uint8_t>{64, 64, 64, 64}), UploadedTexel(*Output(*third, 1)));
    EXPECT_EQ((std::vector<uint8_t>{255, 128, 0, 64}), UploadedTexel(*Output(*third, 0)));
    // Written again whole.
    SubstanceGeneratedOutput rewritten;
    std::ifstream in(maskFile, std::ios::binary);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a vector.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(DecodeProceduralCacheFile(bytes.data(), bytes.size(), rewritten));
    // A successful decode allocates the pixels, and the caller has to release them.
    FreeSubstanceOutput(rewritten);
}

// Each row changes one condition for writing. The last part then turns to reading and shows that
// changed inputs also keep existing files from being used.
TEST_F(SubstanceSystemTest, CacheFilesAreWrittenOnlyByCachingMaterialsWhoseInputsAreAsCachedAndOnlyOnce)
{
    const std::string root = OpenCache();
    SubstanceArchive* archive = PaintArchive();
    const struct
    {
        const char* what;
        int32_t loadingBehavior;
        uint32_t flags;
        size_t files;
    } cases[] = {
        {"a caching material", kProceduralLoadingCache, 0, 2},
        {"inputs changed since the cache", kProceduralLoadingCache, kProceduralInputsChangedSinceCache, 0},
        {"already written", kProceduralLoadingCache, kProceduralCacheWritten, 0},
        {"a material that does not cache", kProceduralLoadingGenerate, 0, 0},
    };
    uint8_t seed = 1;
    for (const auto& row : cases)
    {
        Hash128 hash;
        // A different first byte gives each row its own folder, so files written for an earlier
        // row are not counted for a later one.
        hash.u8[0] = seed++;
        ProceduralMaterial* material = NewPaintMaterial(archive, row.loadingBehavior, hash, row.flags);
        GetSubstanceSystem()->WaitForAll(nullptr);
        // Whether files are written has no effect on the textures: the pixels must be there in
        // every row.
        EXPECT_TRUE(Output(*material, 0)->HasGeneratedPixels()) << row.what;
        const std::string folder = GetCacheFolderName(hash).c_str();
        size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            files += entry.path().extension() == ".cache" && entry.path().parent_path().filename() == folder ? 1 : 0;
        EXPECT_EQ(row.files, files) << row.what;
    }
    // With inputs changed since the cache, the files of its hash are not read either.
    Hash128 first;
    // This is the hash of the first row, whose two files are on disk, so they would be read if the
    // changed inputs did not forbid it.
    first.u8[0] = 1;
    const uint64_t computed = ProceduralKitComputedOutputCount();
    NewPaintMaterial(archive, kProceduralLoadingCache, first, kProceduralInputsChangedSinceCache);
    GetSubstanceSystem()->WaitForAll(nullptr);
    // Both outputs are computed. Had the files been read, the count would have stayed the same.
    EXPECT_EQ(computed + 2, ProceduralKitComputedOutputCount());
}

// The system is reached here through its hooks alone, as the player loop and the loading code do
// it, and the hooks have to become null when it goes.
TEST_F(SubstanceSystemTest, TheInstalledSystemRunsInTheFrameAndTheLoadingHooksAndLeavesThemWhenRemoved)
{
    ASSERT_NE(nullptr, GetPlayerLoopHooks().ProceduralTexturesUpdate);
    const ProceduralWorkHooks& hooks = GetProceduralWorkHooks();
    ASSERT_NE(nullptr, hooks.isBusy);
    ASSERT_NE(nullptr, hooks.update);
    ASSERT_NE(nullptr, hooks.waitForAll);
    // A material queued while loading is made by the frame's step, as the loop calls it.
    ProceduralMaterial* material = NewPaintMaterial(PaintArchive());
    EXPECT_TRUE(hooks.isBusy());
    // Results come from another thread, so the number of updates needed is not fixed. The limit of
    // 2000 makes a stuck system fail the test instead of hanging it.
    for (int32_t frame = 0; frame < 2000 && hooks.isBusy(); ++frame)
    {
        GetPlayerLoopHooks().ProceduralTexturesUpdate();
        Thread::Sleep(0.001);
    }
    EXPECT_FALSE(hooks.isBusy());
    EXPECT_EQ(0, material->GetPendingGenerations());

    UninstallSubstanceSystem();
    EXPECT_EQ(nullptr, GetSubstanceSystem());
    EXPECT_EQ(nullptr, GetPlayerLoopHooks().ProceduralTexturesUpdate);
    EXPECT_EQ(nullptr, GetProceduralWorkHooks().isBusy);
    // TearDown calls WaitForAll on the system without a null check, so one must be installed again
    // before the test ends.
    InstallSubstanceSystem();
}

// Finished results are posted directly, without materials or rendering, to make their number
// exact. With 45 of them and 40 handled per update, 5 are left after the first and none after the
// second.
TEST_F(SubstanceSystemTest, FinishedMaterialsAreIntegratedFortyAnUpdateSmallestIDFirst)
{
    std::vector<SubstanceCommand> commands;
    for (int32_t i = 0; i < 45; ++i)
    {
        SubstanceCommand finished;
        finished.type = kSubstanceOutputFinished;
        // The IDs fall from 1000088 for i = 0 to 1000000 for i = 44, so the order of arrival is
        // the reverse of the order by ID.
        finished.instanceID = 1000000 + (44 - i) * 2;
        finished.extra = 0;
        // Four bytes are enough for the single RGBA texel. The test does not free them: they go to
        // the system together with the command.
        finished.output.pixels = static_cast<uint8_t*>(OnMalloc(4, 16));
        finished.output.width = finished.output.height = 1;
        commands.push_back(finished);
    }
    SubstanceSystem& system = *GetSubstanceSystem();
    system.PostResultsForTests(commands.data(), commands.size());
    system.Update(0);
    EXPECT_EQ(5, system.GetFinishedMaterialCount());
    // Results waiting to be integrated count as work. Otherwise a caller waiting for the system
    // could stop with 5 materials unfinished.
    EXPECT_TRUE(system.IsBusy());
    system.Update(0);
    EXPECT_EQ(0, system.GetFinishedMaterialCount());
}

// Capacity grows 1, 2, 4, 8 and so on, so 5 commands need 8 and 33 need 64. A drained queue keeps
// a buffer of up to 32 for reuse and gives back a larger one, which shows as capacity 0.
TEST(SubstanceCommandQueueTest, CapacityDoublesAndIsFreedAboveThirtyTwoAfterADrain)
{
    const struct
    {
        size_t pushed;
        size_t capacity;
        size_t kept;
    } cases[] = {{1, 1, 1}, {5, 8, 8}, {32, 32, 32}, {33, 64, 0}};
    for (const auto& row : cases)
    {
        SubstanceCommandQueue queue;
        for (size_t i = 0; i < row.pushed; ++i)
        {
            SubstanceCommand command;
            // The type is used as a serial number, so the last element shows that the commands
            // kept their order and values while the buffer grew.
            command.type = int32_t(i);
            queue.Push(command);
        }
        EXPECT_EQ(row.capacity, queue.Capacity()) << row.pushed;
        EXPECT_EQ(int32_t(row.pushed - 1), queue[row.pushed - 1].type);
        queue.ClearAfterDrain();
        EXPECT_TRUE(queue.Empty());
        EXPECT_EQ(row.kept, queue.Capacity()) << row.pushed;
    }
}

// Levels 4 and 5 both give one byte, the inactive budget seen on the handles, whereas level 3
// gives 0. The two values must not be mixed up.
TEST(SubstanceBudgetTest, LevelsGiveTheirBytesAndCPUTables)
{
    const uint64_t bytes[] = {64ull << 20, 128ull << 20, 256ull << 20, 0, 1, 1};
    for (int32_t level = 0; level < 6; ++level)
        EXPECT_EQ(bytes[level], GetMemoryBudgetBytes(level)) << level;
    // On 4 CPUs: all at level 0, the first at level 1, the first half at level 2.
    const int32_t used[] = {32, 1, 2};
    // Level 0 marks all 32 entries although there are 4 CPUs. Level 1 marks one entry and level 2
    // marks 4 / 2 = 2; the entries after them hold 1.
    for (int32_t level = 0; level < 3; ++level)
    {
        uint8_t table[32];
        FillSubstanceCPUTable(level, 4, table);
        for (int32_t i = 0; i < 32; ++i)
            EXPECT_EQ(i < used[level] ? 9 : 1, table[i]) << level << " " << i;
    }
}

// One description is changed step by step, so settings from an earlier step still apply in the
// later ones. Channel entries are listed in the order of the bytes in memory.
TEST(SubstanceShuffleTest, ChannelsFollowTheAlphaSourceNormalMapAndMemoryOrder)
{
    ProceduralOutputDesc output;
    output.linkedUID = 5;
    output.alphaSource = 2;
    // The identifiers 5 and 9 differ so that each channel shows whether it reads the output itself
    // or its alpha source.
    output.linkedAlphaSourceUID = 9;
    output.alphaSourceIsGrayscale = true;
    output.alphaSourceIsInverted = true;
    ProceduralShuffleDesc shuffle = DescribeShuffle(output);
    EXPECT_EQ(1, shuffle.useLevels);
    EXPECT_EQ(9u, shuffle.channels[3].sourceUID);
    // A grey source holds its value in the red channel, so alpha is read from channel 0 and not
    // from channel 3.
    EXPECT_EQ(0, shuffle.channels[3].channel);
    // Inversion is expressed through levels: the low end starts at 1, and useLevels has to be set
    // for that to count.
    EXPECT_EQ(1.0f, shuffle.channels[3].levelLow);
    EXPECT_EQ(5u, shuffle.channels[0].sourceUID);
    // ARGB32 memory order: alpha first.
    output.textureFormat = kTexFormatARGB32;
    shuffle = DescribeShuffle(output);
    EXPECT_EQ(9u, shuffle.channels[0].sourceUID);
    // With alpha moved to the front the colours shift by one place, so the last entry holds blue,
    // channel 2.
    EXPECT_EQ(2, shuffle.channels[3].channel);
    // A normal map of mode 3: green inverted into the colour, red as alpha.
    output.textureFormat = kTexFormatRGBA32;
    output.normalMapMode = 3;
    shuffle = DescribeShuffle(output);
    EXPECT_EQ(1, shuffle.channels[0].channel);
    // A high level of 0 turns the green upside down, by the same means as the inverted alpha
    // above.
    EXPECT_EQ(0.0f, shuffle.channels[0].levelHigh);
    EXPECT_EQ(0, shuffle.channels[3].channel);
    // Alpha now comes from the output's own red. The normal map mode overrides the alpha source 9,
    // which is still set in the description.
    EXPECT_EQ(5u, shuffle.channels[3].sourceUID);
}

std::vector<uint8_t> CacheFile(uint16_t width, uint16_t height, uint8_t format, uint8_t mips, int32_t sizeChange = 0, uint32_t magic = 0)
{
    // A mip count of 0 in the header stands for the full chain, so the real count is worked out
    // here. For 8 x 4 the levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1, 43 texels or 172 bytes.
    const uint32_t chain = GetProceduralChainSize({width, height, mips != 0 ? mips : CalculateMipMapCount3D(width, height, 1), kTexFormatRGBA32});
    // A width of 0 has no chain. The 64 bytes used instead give the compressor something to work
    // on, so the block is sound and the header alone is wrong.
    std::vector<uint8_t> pixels(chain != 0 ? chain : 64);
    // The pattern makes byte 1 equal to 7, which the decoding test looks for.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7);
    Lz4Compressor compressor;
    std::vector<uint8_t> block(size_t(compressor.GetMaxCompressedSize(pixels.size())));
    // This variable carries the room in the block to the compressor and comes back as the number
    // of bytes used, so it has to be set before the call.
    uint64_t compressed = block.size();
    EXPECT_TRUE(compressor.Compress(pixels.data(), pixels.size(), block.data(), &compressed, 0));
    ProceduralCacheHeader header;
    header.width = width;
    header.height = height;
    header.format = format;
    header.mipCount = mips;
    header.compressedSize = uint32_t(compressed);
    // The change affects the size claimed in the header and not the data, which gives a file that
    // contradicts itself. The sum is made in 64 bits so that a negative change works too.
    header.uncompressedSize = uint32_t(int64_t(pixels.size()) + sizeChange);
    std::vector<uint8_t> file(kProceduralCacheHeaderBytes + compressed);
    WriteProceduralCacheHeader(header, file.data());
    // Done after the header has been written, since writing it would put the right first byte
    // back.
    if (magic != 0)
        file[0] = uint8_t(magic);
    // The block is as long as the worst case, so just the part in use is copied. The file then
    // ends exactly where the header says.
    std::copy(block.begin(), block.begin() + std::ptrdiff_t(compressed), file.begin() + kProceduralCacheHeaderBytes);
    return file;
}

// Each bad row breaks one thing in an otherwise good file, so a refusal can be traced to a single
// check. The two good rows cover a full chain and an explicit mip count.
TEST(ProceduralCacheFileTest, OnlyWholeChainsOfTheirOwnBytesDecode)
{
    const struct
    {
        const char* what;
        std::vector<uint8_t> file;
        int32_t extraBytes;
        bool valid;
    } cases[] = {
        {"a full chain", CacheFile(8, 4, 0, 0), 0, true},
        {"one level", CacheFile(4, 4, 0, 1), 0, true},
        {"one byte too long", CacheFile(8, 4, 0, 0), 1, false},
        {"one byte short", CacheFile(8, 4, 0, 0), -1, false},
        {"another magic", CacheFile(8, 4, 0, 0, 0, 0x02), 0, false},
        {"an uncompressed size off the chain", CacheFile(8, 4, 0, 0, 4), 0, false},
        {"width 0", CacheFile(0, 4, 0, 1), 0, false},
        {"an unknown format code", CacheFile(8, 4, 5, 0), 0, false},
    };
    for (const auto& row : cases)
    {
        // The row is const, so the file is copied before a byte is added or removed.
        std::vector<uint8_t> file = row.file;
        if (row.extraBytes > 0)
            file.push_back(0);
        else if (row.extraBytes < 0)
            file.pop_back();
        SubstanceGeneratedOutput output;
        const bool decoded = DecodeProceduralCacheFile(file.data(), file.size(), output);
        EXPECT_EQ(row.valid, decoded) << row.what;
        if (decoded)
        {
            EXPECT_EQ(uint8_t(7), output.pixels[1]) << row.what;
            FreeSubstanceOutput(output);
        }
        // Holds for both outcomes: a refused file leaves the pixels null, and FreeSubstanceOutput
        // sets them to null after a good one.
        EXPECT_EQ(nullptr, output.pixels) << row.what;
    }

    // A whole 4096 x 4096 level claimed by a few bytes is refused before its 64 MiB are taken.
    ProceduralCacheHeader claim;
    claim.width = claim.height = 4096;
    // With one level the claimed size of 4096 * 4096 * 4 bytes matches the chain exactly, and the
    // file length matches the compressed size. What remains to be refused is that six bytes of LZ4
    // should expand to 64 MiB.
    claim.mipCount = 1;
    claim.compressedSize = 6;
    claim.uncompressedSize = 4096u * 4096u * 4u;
    std::vector<uint8_t> file(kProceduralCacheHeaderBytes + 6, 0);
    WriteProceduralCacheHeader(claim, file.data());
    ProceduralCacheHeader parsed;
    EXPECT_FALSE(ParseProceduralCacheHeader(file.data(), file.size(), parsed));
}

TEST(ProceduralCacheFileTest, FolderIsNamedByTheHashBytesAsDecimalsWithoutSeparators)
{
    // The twelve bytes not set are 0 and print as one digit each. The name is therefore 123123
    // followed by twelve zeros, 18 characters for 16 bytes.
    Hash128 first;
    const uint8_t a[4] = {1, 23, 12, 3};
    std::copy(a, a + 4, first.u8);
    Hash128 second;
    const uint8_t b[4] = {12, 31, 2, 3};
    std::copy(b, b + 4, second.u8);
    // Both run together the same: the folder name is that of the stored data, kept as it is.
    EXPECT_EQ(core::string("123123000000000000"), GetCacheFolderName(first));
    // 1, 23, 12, 3 and 12, 31, 2, 3 both read 123123. Different hashes can share a folder, so a
    // folder name cannot be turned back into its hash.
    EXPECT_EQ(GetCacheFolderName(first), GetCacheFolderName(second));
    ProceduralOutputDesc output;
    // The value is above 2147483647, the largest signed 32-bit number, so a name printed from a
    // signed integer would come out negative.
    output.uid = 4000000000u;
    EXPECT_EQ(core::string("4000000000.cache"), GetCacheFileName(output));
}
} // namespace
