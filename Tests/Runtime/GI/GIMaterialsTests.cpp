// What the GI systems bounce and emit, off the device: the chart-aware dilation and the 2 x 2
// downsample, renderers queued for new materials, an instance's emissive colour reaching the
// kit's buffer in linear space (deferred while an update is outstanding, the last one winning),
// one albedo issue per system and frame, and the animated "_EmissionColor" of a renderer with a
// realtime lightmap.
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Runtime/GI/GIManagerFixture.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "Platform/GIKit/EnlightenMaterials.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererAnimationBindings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/GI/RadiosityData.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/AnimationBinding.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace gitest
{
namespace
{
using Texel = std::array<uint8_t, 4>;

// Copies into a standard vector, so that a whole list can be compared, and printed on failure, in
// one expectation.
std::vector<Hash128> List(const dynamic_array<Hash128>& list)
{
    return std::vector<Hash128>(list.begin(), list.end());
}

// Lays the texels out as the row-major RGBA bytes that DilateAndDownsample reads; At is its
// counterpart for reading one back.
std::vector<uint8_t> Flatten(const std::vector<Texel>& texels)
{
    std::vector<uint8_t> bytes;
    for (const Texel& t : texels)
        bytes.insert(bytes.end(), t.begin(), t.end());
    return bytes;
}

Texel At(const std::vector<uint8_t>& image, int32_t width, int32_t x, int32_t y)
{
    // Four bytes per texel, rows without padding: in an image 5 wide, texel (3, 0) starts at byte
    // 12.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return Texel{image[i], image[i + 1], image[i + 2], image[i + 3]};
}

// Within one step per channel (the mean is truncated after float arithmetic).
testing::AssertionResult Near(const Texel& expected, const Texel& actual)
{
    // Alpha is compared with the same tolerance as the colours. On failure the texel actually
    // found is printed; the expected one stands in the call.
    for (int32_t c = 0; c < 4; ++c)
        if (std::abs(int32_t(expected[c]) - int32_t(actual[c])) > 1)
            return testing::AssertionFailure() << int32_t(actual[0]) << " " << int32_t(actual[1]) << " " << int32_t(actual[2]) << " "
                                               << int32_t(actual[3]);
    return testing::AssertionSuccess();
}

TEST(GIDilateAndDownsampleTest, BlocksAverageAndOddSizesAreFloored)
{
    struct Case
    {
        const char* what;
        int32_t width, height;
        std::vector<Texel> image;
        int32_t downsamples;
        std::vector<Texel> expected;
    };
    // Their mean is 2.5, and the expected 2 shows that it is cut off and not rounded.
    const Texel one{1, 1, 1, 255}, two{2, 2, 2, 255}, three{3, 3, 3, 255}, four{4, 4, 4, 255};
    for (const Case& c : {Case{"2 x 2 of 1, 2, 3, 4", 2, 2, {one, two, three, four}, 1, {Texel{2, 2, 2, 255}}},
                          Case{"no downsample", 2, 2, {one, two, three, four}, 0, {one, two, three, four}},
                          Case{"3 x 3 floored to 1 x 1", 3, 3, {one, two, Texel{255, 255, 255, 255}, three, four, Texel{255, 255, 255, 255},
                                                               Texel{255, 255, 255, 255}, Texel{255, 255, 255, 255}, Texel{255, 255, 255, 255}},
                           1, {Texel{2, 2, 2, 255}}}})
    {
        // Four bytes more than the result needs, set to a marker, so a write past the end of the
        // smaller image is noticed.
        std::vector<uint8_t> out(c.expected.size() * 4 + 4, 0xEE);
        DilateAndDownsample(Flatten(c.image).data(), c.width, c.height, c.downsamples, 0, out.data(), nullptr);
        EXPECT_EQ(Flatten(c.expected), std::vector<uint8_t>(out.begin(), out.end() - 4)) << c.what;
        EXPECT_EQ(0xEE, out.back()) << c.what << ": nothing past the halved image";
    }
    // 8 x 8 with a dilation pass and a downsample: 4 x 4 texels.
    std::vector<uint8_t> eight(8 * 8 * 4, 0);
    // The width is even, so this makes stripes: odd columns are covered and even ones are holes.
    // Each 2 x 2 block then holds both kinds.
    for (int32_t i = 0; i < 8 * 8; ++i)
        eight[size_t(i) * 4 + 3] = (i % 2) != 0 ? 255 : 0;
    std::vector<uint8_t> out(4 * 4 * 4 + 4, 0xEE);
    DilateAndDownsample(eight.data(), 8, 8, 1, 1, out.data(), nullptr);
    EXPECT_EQ(0xEE, out[4 * 4 * 4]);
}

TEST(GIDilateAndDownsampleTest, HolesTakeTheWeightedMeanOfTheirOwnChart)
{
    // One row: a red texel of chart 1, a hole of chart 1, a hole of chart 2, a blue texel of
    // chart 2, and a lone hole with nothing around it.
    std::vector<uint8_t> image = Flatten({Texel{200, 0, 0, 255}, Texel{9, 9, 9, 0}, Texel{9, 9, 9, 0}, Texel{0, 0, 100, 51}, Texel{0, 0, 0, 0}});
    // One chart number per texel. The last hole has a chart to itself, so its blue neighbour, of
    // chart 2, may not fill it.
    std::vector<uint32_t> charts{1, 1, 2, 2, 3};
    const ChartMap chart{charts.data(), 5, 1};
    // Starts at zero, which is why the last texel, never written, reads back as zero.
    std::vector<uint8_t> out(image.size(), 0);
    // No downsample and one dilation pass. A hole is a texel with alpha 0; the 9s stored in its
    // colour must not show up in the result.
    DilateAndDownsample(image.data(), 5, 1, 0, 1, out.data(), &chart);
    EXPECT_EQ((Texel{200, 0, 0, 255}), At(out, 5, 0, 0)) << "a covered texel keeps its value";
    EXPECT_TRUE(Near(Texel{200, 0, 0, 255}, At(out, 5, 1, 0))) << "filled from its own chart only";
    EXPECT_TRUE(Near(Texel{0, 0, 100, 51}, At(out, 5, 2, 0))) << "alpha is the mean alpha of the texels used";
    EXPECT_EQ((Texel{0, 0, 100, 51}), At(out, 5, 3, 0));
    EXPECT_EQ((Texel{0, 0, 0, 0}), At(out, 5, 4, 0)) << "nothing around: not written";
    // Between two charts: one chart's texels, or without the chart map both.
    std::vector<uint8_t> between = Flatten({Texel{200, 0, 0, 255}, Texel{0, 0, 0, 0}, Texel{0, 0, 100, 255}});
    // The hole in the middle belongs to chart 2, so it may take the blue on its right and must
    // ignore the red on its left.
    std::vector<uint32_t> betweenCharts{1, 2, 2};
    const ChartMap betweenChart{betweenCharts.data(), 3, 1};
    std::vector<uint8_t> betweenOut(between.size(), 0);
    DilateAndDownsample(between.data(), 3, 1, 0, 1, betweenOut.data(), &betweenChart);
    EXPECT_TRUE(Near(Texel{0, 0, 100, 255}, At(betweenOut, 3, 1, 0)));
    // Without a chart map both neighbours count. Their alphas are equal, so the mean is the plain
    // one: (200 + 0) / 2 = 100 and (0 + 100) / 2 = 50.
    DilateAndDownsample(between.data(), 3, 1, 0, 1, betweenOut.data(), nullptr);
    EXPECT_TRUE(Near(Texel{100, 0, 50, 255}, At(betweenOut, 3, 1, 0)));
    // A chart map of half the image's size is scaled onto it.
    std::vector<uint8_t> wide = Flatten({Texel{200, 0, 0, 255}, Texel{0, 0, 0, 0}, Texel{0, 0, 0, 0}, Texel{0, 0, 100, 255}});
    // Two chart texels cover four image texels: columns 0 and 1 fall on chart 1, columns 2 and 3
    // on chart 2. The two holes lie side by side, yet one turns red and the other blue.
    std::vector<uint32_t> halfCharts{1, 2};
    const ChartMap half{halfCharts.data(), 2, 1};
    std::vector<uint8_t> halfOut(wide.size(), 0);
    DilateAndDownsample(wide.data(), 4, 1, 0, 1, halfOut.data(), &half);
    EXPECT_TRUE(Near(Texel{200, 0, 0, 255}, At(halfOut, 4, 1, 0)));
    EXPECT_TRUE(Near(Texel{0, 0, 100, 255}, At(halfOut, 4, 2, 0)));
}

TEST(GIDilateAndDownsampleTest, ManyPassesOverMixedAlphaAndAScaledChartMapGiveTheirKnownOutput)
{
    // A 37 x 23 image of scattered holes, partial and full alpha, charts of a 10 x 7 map scaled
    // onto it: every texel of every output, as a hash, for each number of passes and steps.
    constexpr int32_t kWidth = 37, kHeight = 23;
    std::vector<uint8_t> image(size_t(kWidth) * kHeight * 4);
    // A fixed start makes the image the same in every run. The expected hashes depend on the exact
    // sequence of draws, so adding, dropping or reordering a call to next changes them all.
    uint32_t state = 12345;
    // Relies on unsigned arithmetic wrapping at 32 bits, and returns the top byte, a value from 0
    // to 255.
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 24; };
    for (size_t i = 0; i < image.size(); i += 4)
    {
        for (int32_t c = 0; c < 3; ++c)
            image[i + size_t(c)] = uint8_t(next());
        // Kinds 0 and 1 are holes, 2 is fully covered and 3 has an alpha of its own. Only kind 3
        // draws once more, so the number of draws per texel varies.
        const uint32_t kind = next() % 4;
        image[i + 3] = kind < 2 ? 0 : (kind == 2 ? 255 : uint8_t(next()));
    }
    std::vector<uint32_t> charts(10 * 7);
    // Drawn after the image from the same sequence. With only three chart numbers, neighbouring
    // areas often share one and often do not.
    for (uint32_t& value : charts)
        value = next() % 3;
    const ChartMap chart{charts.data(), 10, 7};
    struct Case
    {
        int32_t passes, downsamples;
        bool chartMap;
        uint64_t hash;
    };
    const Case cases[] = {
        {0, 1, false, 493601894133230878ull},   {1, 0, true, 1853189881386555759ull}, {1, 1, false, 11525026924717050187ull},
        {2, 1, true, 5946477044515802418ull},   {3, 2, true, 11763343828160592867ull}, {4, 0, false, 9179748089822528916ull},
    };
    for (const Case& c : cases)
    {
        // As large as the full image even when the output is smaller: one step gives 18 x 11
        // texels, 792 of the 3404 bytes. The remaining 7s go into the hash too, so a stray write
        // beyond the result changes it.
        std::vector<uint8_t> out(image.size(), 7);
        DilateAndDownsample(image.data(), kWidth, kHeight, c.downsamples, c.passes, out.data(), c.chartMap ? &chart : nullptr);
        uint64_t hash = 14695981039346656037ull;
        // Each byte is mixed in before the multiplication, so the hash depends on the position of
        // a byte as well as on its value.
        for (uint8_t byte : out)
            hash = (hash ^ byte) * 1099511628211ull;
        EXPECT_EQ(c.hash, hash) << c.passes << " passes, " << c.downsamples << " steps, chart map " << c.chartMap;
    }
}

TEST(GIMetaPassTest, AlbedoNeedsAGraphicsDevice)
{
    // Remembered because the device is shared by the whole process; it is put back right after the
    // call and before any expectation.
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(nullptr);
    dynamic_array<MetaPassItem> items(kMemTempAlloc);
    std::vector<uint8_t> out(4 * 4 * 4);
    // Set up just before the call, so that the list holds this call's message and can be compared
    // as a whole.
    LogCapture log;
    const bool rendered = RenderAlbedoMetaPass(8, 8, items, out.data(), 1, 1, kMetaAlbedo, 1, nullptr);
    InstallGfxDevice(previous);
    EXPECT_FALSE(rendered);
    EXPECT_EQ(std::vector<std::string>{"Error: Global Illumination requires a graphics device to render albedo."}, log.messages);
    // -1 stands for "no such pass", which is also the answer for a null argument.
    EXPECT_EQ(-1, FindMetaPass(nullptr));
}

class GIMaterialsTest : public GIManagerTest
{
protected:
    // The renderers go first, while the manager and the settings that name them still exist; the
    // base class then takes those down.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            DestroyObjectHighLevel(object);
        GIManagerTest::TearDown();
    }
    MeshRenderer& NewRenderer()
    {
        GameObject* object = CreateGameObject("GI renderer");
        m_Objects.push_back(object);
        return *static_cast<MeshRenderer*>(AddComponentByClassID(*object, MeshRenderer::kClassID));
    }
    // The renderers in system 0, its instance the system's own.
    void MapRenderers(const std::vector<MeshRenderer*>& renderers)
    {
        // MapTwoSystems has to come first, as system 0 is edited here and not created.
        EnlightenSceneMapping& mapping = m_Settings->GetGISceneData();
        // A system names its renderers as a range in m_Renderers. The range starts at 0, so this
        // expects an empty list and is meant to be called once per case.
        mapping.m_Systems[0].rendererIndex = 0;
        mapping.m_Systems[0].rendererSize = uint32_t(renderers.size());
        for (MeshRenderer* renderer : renderers)
        {
            EnlightenRendererInformation entry;
            entry.renderer = PPtr<Object>(renderer);
            entry.systemId = 0;
            // The same hash for every renderer put in here, so they share one instance: a colour
            // set through one replaces the colour set through another.
            entry.instanceHash.hash = Guid(0);
            mapping.m_Renderers.push_back(entry);
            // Gives the renderer its place in a realtime lightmap. The animation case leaves one
            // renderer without this call, and that one reports nothing.
            renderer->SetLightmapIndex(1, 0);
        }
        // Needed after the entries have been added, so that lookups from a renderer to its system
        // see them; the cases call Sync only afterwards.
        mapping.RebuildSystemIndex();
    }
    // Dereferences the lookup without a check, so the systems must have been synced first.
    RadiosityData& SystemData(int32_t s) { return *m_Manager->GetDataStore().FindSystemData(Data(s)); }
    // Reads back the red of point 0 only. That is enough because the cases use greys; they allow a
    // small tolerance on the value the kit's buffer gives back.
    static float Emission(RadiosityData& data)
    {
        float rgb[3];
        Enlighten::GetPointEmission(data.emissiveBuffer, 0, rgb);
        return rgb[0];
    }

    std::vector<GameObject*> m_Objects;
};

TEST_F(GIMaterialsTest, RenderersAreQueuedByTheirSystem)
{
    MapTwoSystems();
    MeshRenderer& mapped = NewRenderer();
    MeshRenderer& other = NewRenderer();
    MapRenderers({&mapped});
    Sync();
    // Registration queues every system.
    EXPECT_EQ((std::vector<Hash128>{Guid(0), Guid(1)}), List(m_Manager->GetPendingMaterialUpdates()));
    EXPECT_TRUE(m_Manager->UpdateRendererMaterials(mapped.GetInstanceID()));
    EXPECT_FALSE(m_Manager->UpdateRendererMaterials(other.GetInstanceID()));
    // Still 2: the mapped renderer's system was queued already and is not entered twice.
    EXPECT_EQ(2u, m_Manager->GetPendingMaterialUpdates().size());
    // A failed rebuild (no target on this device) drops the system without a message.
    LogCapture log;
    m_Manager->UpdatePendingMaterials();
    EXPECT_TRUE(m_Manager->GetPendingMaterialUpdates().empty());
    EXPECT_TRUE(m_Manager->GetPendingAlbedoIssues().empty());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    m_Manager->UpdateAllMaterials();
    EXPECT_EQ(2u, m_Manager->GetPendingMaterialUpdates().size());
    // No system has this identifier, so there is nothing to rebuild.
    EXPECT_FALSE(m_Manager->RebuildSystemMaterials(Guid(7)));
}

TEST_F(GIMaterialsTest, AnEmissiveColourReachesTheKitInLinearSpace)
{
    MapTwoSystems();
    Sync();
    RadiosityData& data = SystemData(0);
    // Emission reads from emissiveBuffer, so the buffers must exist before the first colour is
    // set.
    ASSERT_TRUE(data.AllocateDynamicBuffers());
    struct Case
    {
        float value, linear;
    };
    // 0.5 becomes 0.2140 on the sRGB curve, and 2 becomes 2^2.2 = 4.5948, so values above 1 are
    // kept and not clamped. The closing 0 shows that a colour replaces the previous one and does
    // not add to it.
    for (const Case& c : {Case{0.5f, 0.2140411f}, Case{1.0f, 1.0f}, Case{2.0f, 4.5947938f}, Case{0.0f, 0.0f}})
    {
        ASSERT_TRUE(m_Manager->SetInstanceEmissiveColor(Guid(0), &data, ColorRGBAf(c.value, c.value, c.value, 1.0f)));
        EXPECT_NEAR(c.linear, Emission(data), 0.002f) << c.value;
    }
    // Another instance matches nothing; no record or no material data: false.
    EXPECT_FALSE(m_Manager->SetInstanceEmissiveColor(Guid(1), &data, ColorRGBAf(1, 1, 1, 1)));
    EXPECT_FALSE(m_Manager->SetInstanceEmissiveColor(Guid(0), nullptr, ColorRGBAf(1, 1, 1, 1)));
    RadiosityData bare;
    EXPECT_FALSE(m_Manager->SetInstanceEmissiveColor(Guid(0), &bare, ColorRGBAf(1, 1, 1, 1)));
}

TEST_F(GIMaterialsTest, OneAlbedoIssuePerSystemAndFrame)
{
    MapTwoSystems();
    MeshRenderer& a = NewRenderer();
    MeshRenderer& b = NewRenderer();
    MeshRenderer& outside = NewRenderer();
    MapRenderers({&a, &b});
    Sync();
    ASSERT_TRUE(SystemData(0).AllocateDynamicBuffers());
    HLRTManager& kit = *m_Manager->GetUpdateManager();
    // Works off what the registration in Sync queued, so that the count taken below is a clean
    // starting point.
    m_Manager->Update();
    kit.FlushCommands();
    const int32_t issued = m_Manager->GetAlbedoUpdateCount();
    EXPECT_TRUE(m_Manager->SetRendererEmissiveColor(&a, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f)));
    // Both renderers belong to the same instance, so this white replaces the grey set just before;
    // the emission of 1 checked further down is this one.
    EXPECT_TRUE(m_Manager->SetRendererEmissiveColor(&b, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(m_Manager->SetRendererEmissiveColor(&outside, ColorRGBAf(1, 1, 1, 1)));
    EXPECT_FALSE(m_Manager->SetRendererEmissiveColor(nullptr, ColorRGBAf(1, 1, 1, 1)));
    // Two colours, one entry: the queue holds systems, not renderers, and that keeps the count at
    // one issue per frame.
    EXPECT_EQ((std::vector<Hash128>{Guid(0)}), List(m_Manager->GetPendingAlbedoIssues()));
    m_Manager->Update();
    kit.FlushCommands();
    EXPECT_EQ(issued + 1, m_Manager->GetAlbedoUpdateCount());
    EXPECT_TRUE(m_Manager->GetPendingAlbedoIssues().empty());
    // The kit's system took both buffers.
    Enlighten::BaseSystem* system = kit.FindSystem(ToGeoGuid(Guid(0)));
    ASSERT_NE(nullptr, system);
    // The addresses are equal, so the kit reads the manager's own buffer and not a copy. Writing
    // to it during an update would therefore change what the worker reads, which is why colours
    // are deferred while the kit is busy.
    EXPECT_EQ(SystemData(0).emissiveBuffer, system->GetAlbedoData().emissiveBuffer);
    EXPECT_EQ(SystemData(0).albedoBuffer, system->GetAlbedoData().albedoBuffer);
    EXPECT_EQ(1, system->GetAlbedoData().valid);
    EXPECT_NEAR(1.0f, Emission(SystemData(0)), 0.002f);
    // A frame with nothing to issue counts nothing.
    m_Manager->Update();
    EXPECT_EQ(issued + 1, m_Manager->GetAlbedoUpdateCount());
    EXPECT_FALSE(m_Manager->IssueAlbedoUpdate(Guid(9)));
}

TEST_F(GIMaterialsTest, WhileTheKitIsBusyTheLastColourWaitsForTheNextUpdate)
{
    MapTwoSystems();
    MeshRenderer& a = NewRenderer();
    MapRenderers({&a});
    Sync();
    RadiosityData& data = SystemData(0);
    ASSERT_TRUE(data.AllocateDynamicBuffers());
    // A known starting value of 0, against which the check during the update can tell that nothing
    // was written.
    ASSERT_TRUE(m_Manager->SetRendererEmissiveColor(&a, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f)));
    HLRTManager& kit = *m_Manager->GetUpdateManager();
    m_Manager->Update();
    kit.FlushCommands();
    // The command keeps only a pointer to this, so the semaphore must outlive the worker's wait.
    Semaphore go;
    kit.EnqueueCommand(BlockingCommand(&go));
    // Starts the update that stays outstanding: the worker is held in the blocking command until
    // go is signalled, which keeps the kit busy for as long as the case needs.
    ASSERT_TRUE(kit.RunUpdate());
    EXPECT_TRUE(m_Manager->SetRendererEmissiveColor(&a, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f)));
    EXPECT_TRUE(m_Manager->SetRendererEmissiveColor(&a, ColorRGBAf(2.0f, 2.0f, 2.0f, 1.0f)));
    // One entry for two calls: the second colour took the place of the first instead of lining up
    // behind it.
    EXPECT_EQ(1u, m_Manager->GetDeferredEmissiveColorCount());
    // A deferred colour has not changed the buffer yet, so there is nothing to issue.
    EXPECT_TRUE(m_Manager->GetPendingAlbedoIssues().empty());
    EXPECT_NEAR(0.0f, Emission(data), 0.002f) << "the buffer is not touched while the kit may read it";
    const int32_t issued = m_Manager->GetAlbedoUpdateCount();
    m_Manager->Update();
    EXPECT_EQ(1u, m_Manager->GetDeferredEmissiveColorCount()) << "still busy";
    // Releases the worker; the flush after it waits until the update is over, so the next Update
    // finds the kit idle.
    go.Signal();
    kit.FlushCommands();
    m_Manager->Update();
    kit.FlushCommands();
    EXPECT_EQ(0u, m_Manager->GetDeferredEmissiveColorCount());
    EXPECT_EQ(issued + 1, m_Manager->GetAlbedoUpdateCount());
    // 2^2.2, from the second colour. The first one would have left 0.2140.
    EXPECT_NEAR(4.5947938f, Emission(data), 0.003f);
}

// The global manager, as the animation binding reaches it.
class GIEmissionAnimationTest : public GIMaterialsTest
{
protected:
    void SetUp() override
    {
        GIMaterialsTest::SetUp();
        // The binding reaches the manager through this global access, not through the fixture's
        // m_Manager, so the case syncs and inspects this one.
        m_Global = GetEnlightenRuntimeManagerInstance();
    }
    void TearDown() override
    {
        if (m_Global != nullptr)
            m_Global->Reset();
        GIMaterialsTest::TearDown();
    }
    static void Animate(MeshRenderer& renderer, const char* path, float value)
    {
        // Bindings resolve names a shader made known.
        ShaderPropertyName::Find("_EmissionColor");
        IAnimationBinding* binding = GetRendererAnimationBinding(kRendererBindingMaterialProperty);
        GenericBinding key;
        // Three steps: the path becomes a key, the key is bound to this renderer's property, and
        // the value is written through the bound curve. A failed assertion leaves only this
        // helper, so the case goes on.
        ASSERT_TRUE(binding->GenerateBinding(path, false, key));
        BoundCurve bound;
        ASSERT_EQ(kBoundValueFloat, binding->BindValue(renderer, key, bound));
        binding->SetFloatValue(bound, value);
    }

    EnlightenRuntimeManager* m_Global = nullptr;
};

TEST_F(GIEmissionAnimationTest, TheBlueOfAnAnimatedEmissionQueuesItsSystemOnce)
{
    ASSERT_NE(nullptr, m_Global);
    ASSERT_NE(nullptr, GetRendererAnimationBinding(kRendererBindingMaterialProperty));
    MapTwoSystems();
    MeshRenderer& a = NewRenderer();
    MeshRenderer& b = NewRenderer();
    MapRenderers({&a, &b});
    MeshRenderer& unlit = NewRenderer();
    m_Global->SyncSystems(m_Folder.path.c_str());
    // Without the buffers the animated colour would have nowhere to be written.
    ASSERT_TRUE(m_Global->GetDataStore().FindSystemData(Data(0))->AllocateDynamicBuffers());
    // A renderer without a realtime lightmap does not tell.
    Animate(unlit, "material._EmissionColor.b", 1.0f);
    EXPECT_TRUE(m_Global->GetPendingAlbedoIssues().empty());
    for (MeshRenderer* renderer : {&a, &b})
    {
        Animate(*renderer, "material._EmissionColor.r", 0.5f);
        Animate(*renderer, "material._EmissionColor.g", 0.5f);
        // Checked for the first renderer only: once its blue has queued the system, the list is no
        // longer empty while the second one is animated.
        if (renderer == &a)
        {
            EXPECT_TRUE(m_Global->GetPendingAlbedoIssues().empty()) << "only the blue channel tells";
        }
        Animate(*renderer, "material._EmissionColor.b", 0.5f);
    }
    EXPECT_EQ((std::vector<Hash128>{Guid(0)}), List(m_Global->GetPendingAlbedoIssues()));
    // Emission reads red, which was animated before blue. That it arrived shows that the blue
    // channel sends the whole colour; 0.5 becomes 0.2140 in linear space.
    EXPECT_NEAR(0.2140411f, Emission(*m_Global->GetDataStore().FindSystemData(Data(0))), 0.002f);
}
} // namespace
} // namespace gitest
