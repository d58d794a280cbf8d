// What the draws see of the probes on the GLES device at 64 x 64: the render settings' custom
// reflection through "vorna_SpecCube0", and a 2 x 2 x 2 proxy volume's uploaded SH texture through
// "vorna_ProbeVolumeSH", each shown by a fixture shader, read back and kept as a PNG; and the proxy
// volumes' bounds, resolution and refresh rules.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/DefaultTextureTables.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/RenderLoops/LightProbeFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ReflectionProbeFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"

namespace probetest
{
namespace
{
using forwardlooptest::Pixel;

// The lookup direction is constant, so the whole quad shows one cubemap sample and every pixel can
// be compared with the same colour.
const char kSpecCubeSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_POSITION_VERTEX,
        "precision highp float;\nuniform samplerCube vorna_SpecCube0;\nout vec4 color;\n"
        "void main() { color = vec4(texture(vorna_SpecCube0, vec3(0.3, 0.5, 1.0)).rgb, 1.0); }\n");

// Texel (x, y, z) of the 8 x 2 x 2 texture in the 8-pixel column x and the 16-pixel row y + 2z:
// rgb · 0.25 + 0.5 in the column's left half, a · 0.25 + 0.5 in its right half.
const char kVolumeSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_POSITION_VERTEX,
        "precision highp float;\nprecision highp sampler3D;\nuniform sampler3D vorna_ProbeVolumeSH;\nout vec4 color;\n"
        "void main() { ivec2 p = ivec2(gl_FragCoord.xy); int row = p.y / 16;\n"
        "  vec4 t = texelFetch(vorna_ProbeVolumeSH, ivec3(p.x / 8, row % 2, row / 2), 0);\n"
        "  color = (p.x % 8) < 4 ? vec4(t.rgb * 0.25 + 0.5, 1.0) : vec4(vec3(t.a * 0.25 + 0.5), 1.0); }\n");

// Mirrors how a colour is stored in an 8-bit target: values outside 0..1 are clamped, and halves
// round up, so 0.5 (127.5) gives 128 and 1.2 gives 255.
int32_t ToByte(float value)
{
    return int32_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Gives each test fresh render and lightmap settings by putting them into the global manager
// slots, where the code under test looks them up, and puts the earlier managers back afterwards.
class ProbeLightingGLESTest : public ProbeGLESTest
{
protected:
    void SetUp() override
    {
        ProbeGLESTest::SetUp();
        m_Settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_Lightmaps = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Lightmaps->Reset();
        // The current managers must be read before the slots are overwritten, or there would be
        // nothing to restore in TearDown.
        m_PreviousSettings = GetManagerFromContext(kRenderSettingsSlot);
        m_PreviousLightmaps = GetManagerFromContext(kLightmapSettingsSlot);
        SetManagerInContext(kRenderSettingsSlot, m_Settings);
        SetManagerInContext(kLightmapSettingsSlot, m_Lightmaps);
    }
    void TearDown() override
    {
        // The slots get their earlier managers back before the test's own settings are destroyed,
        // so the context does not point at destroyed objects at any time.
        SetManagerInContext(kRenderSettingsSlot, m_PreviousSettings);
        SetManagerInContext(kLightmapSettingsSlot, m_PreviousLightmaps);
        // The tests pass in probes that are locals of the test body and have ended by now, so the
        // settings let go of them before they are destroyed themselves.
        m_Lightmaps->SetLightProbes(nullptr);
        DestroySingleObject(m_Lightmaps);
        DestroySingleObject(m_Settings);
        // Applying the settings may have left a test's cubemap id in the manager as the default
        // reflection; this takes it out again.
        m_Manager.SetDefaultReflection(0, 1.0f);
        ProbeGLESTest::TearDown();
    }

    RenderSettings* m_Settings = nullptr;
    LightmapSettings* m_Lightmaps = nullptr;
    Object* m_PreviousSettings = nullptr;
    Object* m_PreviousLightmaps = nullptr;
};

TEST_F(ProbeLightingGLESTest, TheCustomReflectionReachesSpecCube0)
{
    const uint8_t colour[4] = {200, 90, 30, 255};
    Cubemap* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(cube);
    cube->Reset();
    cube->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    // A face of 1 x 1 RGBA32 is exactly four bytes, which is why the copy of four bytes below
    // fills it whole.
    ASSERT_TRUE(cube->Allocate(1, 1, kTexFormatRGBA32, 0, Cubemap::kFaceCount, 1, nullptr));
    for (int32_t face = 0; face < Cubemap::kFaceCount; ++face)
        std::memcpy(const_cast<uint8_t*>(cube->GetTextureData()->GetImagePixels(face)), colour, 4);
    // The upload has to follow the writes, since they change only the CPU copy of the faces.
    cube->UploadImageData();
    // Mode 1 selects the custom cubemap. The assert after ApplySettings checks that its id has
    // reached the culling data, so a later pixel failure points at the drawing and not at the
    // settings.
    m_Settings->SetDefaultReflectionMode(1);
    m_Settings->SetCustomReflectionInstanceID(cube->GetInstanceID());
    m_Settings->ApplySettings();
    ASSERT_EQ(cube->GetTextureID(), m_Manager.GetCullingData().defaultProbes.probes[0].texture);

    Shader& shader = NewShader({{kSpecCubeSource, Lumisyn::kLightModeForwardBase, false}});
    NewQuad(NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("probe-lighting-speccube0");
    // Wrong channels are counted and reported once, since a wrong reflection would otherwise give
    // thousands of messages for the 64 x 64 frame. Pixel 2080 in the message is 32 * 64 + 32, the
    // middle.
    int32_t wrong = 0;
    for (const Pixel& pixel : pixels)
        for (int32_t c = 0; c < 3; ++c)
            wrong += std::abs(pixel[c] - colour[c]) > 1;
    EXPECT_EQ(0, wrong) << int(pixels[2080][0]) << " " << int(pixels[2080][1]) << " " << int(pixels[2080][2]);
}

TEST_F(ProbeLightingGLESTest, AProxyVolumesTextureHoldsTheGridsCoefficients)
{
    ASSERT_TRUE(IsLightProbeProxyVolumeSupported());
    LightProbes probes;
    MakeFixture(probes);
    // Coefficients that differ per probe, channel and band, so every texel and band order shows.
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t k = 0; k < 9; ++k)
                probes.m_BakedCoefficients[size_t(i)].sh[c * 9 + k] = 0.02f * float((i + 1) * (k + 1) * (c + 1)) - 0.1f * float(c);
    m_Lightmaps->SetLightProbes(&probes);

    Shader& shader = NewShader({{kVolumeSource, Lumisyn::kLightModeForwardBase, false}});
    MeshRenderer& quad = NewQuad(NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    // Usage 2 is what makes the renderer ask for a proxy volume; the volume below sits on the same
    // game object.
    quad.m_RenderData.SetLightProbeUsage(2);
    LightProbeProxyVolume volume;
    volume.m_GameObject = quad.GetGameObjectPtr();
    volume.m_BoundsMode = kProxyVolumeBoundsCustom;
    volume.m_ResolutionMode = 1;
    volume.m_CustomResolution[0] = volume.m_CustomResolution[1] = volume.m_CustomResolution[2] = 2;
    // A box of size 1 around 0.25 runs from -0.25 to 0.75 on each axis. With two cells the extents
    // widen from 0.5 to 1, and the cell centres of the widened box fall on -0.25 and 0.75, the
    // faces of the original one.
    volume.m_CustomBoundsSize = Vector3f(1, 1, 1);
    volume.m_CustomBoundsCenter = Vector3f(0.25f, 0.25f, 0.25f);
    LightProbeProxyVolumeManager& manager = *GetLightProbeProxyVolumeManager();
    manager.Register(volume);
    // Update works on registered volumes, so Register comes first. It refreshes the texture and
    // builds the frame records that the checks below read.
    manager.Update();
    ASSERT_TRUE(manager.IsUsableThisFrame());
    ASSERT_EQ(1u, manager.GetFrameRecords().size());
    const ProbeVolumeRecord& record = manager.GetFrameRecords()[0];
    Texture3D* texture = volume.GetCurrentTexture();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(texture->GetTextureID(), record.texture);
    EXPECT_STREQ("LPPV_SHCoefficients", texture->GetName());
    // Four bands side by side, each two cells wide, make 8 texels; the record's value 1/8 is the
    // width of one texel in texture coordinates.
    EXPECT_EQ(8, texture->GetDataWidth());
    EXPECT_FLOAT_EQ(1.0f / 8.0f, record.value);
    EXPECT_EQ(Vector3f(0, 0, 0), record.centre);
    EXPECT_EQ(Vector3f(1, 1, 1), record.extents) << "face mode widens the box by n / (n - 1)";
    EXPECT_TRUE(record.flag);
    // The matrix moves the box centre to the origin, which is why the record's own centre is zero
    // and the world origin lands at -0.25.
    EXPECT_EQ(Vector3f(-0.25f, -0.25f, -0.25f), record.worldToObject.MultiplyPoint3(Vector3f(0, 0, 0)));

    // The CPU texels: probes on the box faces, (k0 - k6, k3, k1, k2) per channel band (this
    // device has no format 6), walked in z, y, x order from no hint.
    LightingInputs inputs;
    inputs.Init(m_Lightmaps, m_Settings);
    const float* texels = reinterpret_cast<const float*>(texture->GetPixelMemory());
    ASSERT_NE(nullptr, texels);
    // The tetrahedron found for one probe is the starting hint for the next, so this loop must
    // visit the positions in the volume's own order to give each search the same start.
    int32_t hint = -1;
    // One entry per texel of the 8 x 2 x 2 texture. The entries of the fourth band are not filled,
    // so they must not be read later.
    float expected[32][4];
    for (int32_t z = 0; z < 2; ++z)
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
            {
                // Cell numbers 0 and 1 less 0.25 give -0.25 and 0.75, the faces of the custom box.
                const Vector3f position = Vector3f(float(x), float(y), float(z)) - Vector3f(0.25f, 0.25f, 0.25f);
                LightProbeSample sample;
                InterpolateLightProbes(inputs, position, hint, sample);
                hint = sample.tetrahedronIndex;
                SphericalHarmonicsL2 sh;
                ComputeProbeSH(inputs, sample, sh);
                for (int32_t c = 0; c < 3; ++c)
                {
                    const float* k = sh.sh + 9 * c;
                    // Channel c shifts by the two cells of a band, y by a row of 8 and z by a
                    // slice of 16: x = 1, c = 2, y = 1, z = 0 gives 1 + 4 + 8 = 13.
                    const int32_t index = x + 2 * c + 8 * y + 16 * z;
                    const float values[4] = {k[0] - k[6], k[3], k[1], k[2]};
                    for (int32_t v = 0; v < 4; ++v)
                    {
                        expected[index][v] = values[v];
                        EXPECT_NEAR(values[v], texels[index * 4 + v], 1e-5f) << "texel " << index << " value " << v;
                    }
                }
            }

    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("probe-lighting-proxy-volume");
    int32_t wrong = 0;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 8; ++column)
        {
            // Band 3 (columns 6 and 7) is allocated, not written: only the three colour bands.
            if (column >= 6)
                continue;
            // Frame row y + 2z times 8 equals 8y + 16z, so this is the index used when the table
            // was filled; row 3 is y = 1, z = 1 and starts at 24.
            const float* value = expected[column + 8 * row];
            // Offsets 2 and 6 lie inside the left and right halves of the 8-pixel column, and 8 in
            // the middle of the 16-pixel row, away from the borders between texels.
            const Pixel rgb = At(pixels, column * 8 + 2, row * 16 + 8);
            const Pixel alpha = At(pixels, column * 8 + 6, row * 16 + 8);
            // The four-float format the device has is RGBA: the stored ARGB texels reach the shader
            // as (k3, k1, k2, k0 - k6), the order a device with format 6 stores directly.
            for (int32_t c = 0; c < 3; ++c)
                wrong += std::abs(rgb[c] - ToByte(value[c + 1] * 0.25f + 0.5f)) > 1;
            // The shader's scaling maps -2..2 to 0..1, so a coefficient of 0 shows as 128.
            // Anything beyond that range is clamped on both sides of the comparison.
            wrong += std::abs(alpha[0] - ToByte(value[0] * 0.25f + 0.5f)) > 1;
        }
    EXPECT_EQ(0, wrong);
    // The volume is a local, while the manager goes on after the test, so it must be taken off the
    // list before it ends.
    manager.Unregister(volume);
}

// Each volume has its own heap allocation, so the returned references and those registered with
// the manager stay valid when the vector grows. The volume is not registered here.
LightProbeProxyVolume& NewVolume(std::vector<std::unique_ptr<LightProbeProxyVolume>>& volumes, GameObject& gameObject)
{
    volumes.push_back(std::make_unique<LightProbeProxyVolume>());
    volumes.back()->m_GameObject = &gameObject;
    return *volumes.back();
}

TEST_F(ProbeLightingGLESTest, ProxyVolumeResolutionRules)
{
    GameObject* gameObject = CreateGameObject("Volume");
    m_Objects.push_back(gameObject);
    std::vector<std::unique_ptr<LightProbeProxyVolume>> volumes;
    struct Case
    {
        const char* what;
        float size;
        float scale;
        int32_t stored;
        // True when a second UpdateResolution, with nothing changed in between, marks the volume
        // dirty again.
        bool dirtyEveryFrame;
    };
    // The size times the absolute scale goes to the nearest power of two: 5 is 1 from 4 and 3 from
    // 8, 6 is 2 from both, 40 is 8 from 32 and 24 from 64, 50 is 14 from 64 and 18 from 32. The
    // scale case is 3 * 2 = 6, again a tie.
    const Case cases[] = {
        {"5 -> 4", 5, 1, 4, false},
        {"6 -> 8: a tie goes up", 6, 1, 8, false},
        {"40 -> 32", 40, 1, 32, false},
        {"50 -> 64, stored as 32 and so refreshed every frame", 50, 1, 32, true},
        {"the transform's scale counts, its sign not", 3, -2, 8, false},
        {"0 -> 1", 0.2f, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        gameObject->QueryComponent<Transform>()->SetLocalScale(Vector3f(c.scale, 1, 1));
        LightProbeProxyVolume& volume = NewVolume(volumes, *gameObject);
        volume.m_BoundsMode = kProxyVolumeBoundsCustom;
        volume.m_CustomBoundsSize = Vector3f(c.size, 1, 1);
        volume.UpdateBounds();
        volume.UpdateResolution();
        EXPECT_EQ(c.stored, volume.m_Resolution[0]) << c.what;
        EXPECT_EQ(1, volume.m_Resolution[1]) << c.what;
        // The first update may set the flag because the resolution is new. Clearing it and
        // updating again shows whether an unchanged volume counts as changed.
        volume.m_Dirty = false;
        volume.UpdateResolution();
        EXPECT_EQ(c.dirtyEveryFrame, volume.m_Dirty) << c.what;
    }
    LightProbeProxyVolume& custom = NewVolume(volumes, *gameObject);
    custom.m_ResolutionMode = 1;
    // Custom values are limited to 1..32: 0 is raised to 1, 1 stays, and 40 is cut to 32.
    custom.m_CustomResolution[0] = 0, custom.m_CustomResolution[1] = 1, custom.m_CustomResolution[2] = 40;
    custom.UpdateBounds();
    custom.UpdateResolution();
    EXPECT_EQ(1, custom.m_Resolution[0]);
    EXPECT_EQ(1, custom.m_Resolution[1]);
    EXPECT_EQ(32, custom.m_Resolution[2]);
}

TEST_F(ProbeLightingGLESTest, ProxyVolumeBoundsAndRefresh)
{
    LightProbes probes;
    MakeFixture(probes);
    m_Lightmaps->SetLightProbes(&probes);
    Shader& shader = NewShader({{kVolumeSource, Lumisyn::kLightModeForwardBase, false}});
    // The quad spans 1..3 in x and 2..6 in y at depth 5, which gives the size (2, 4, 0) and the
    // centre (2, 4, 5) expected below.
    MeshRenderer& quad = NewQuad(NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), 1.0f, 2.0f, 3.0f, 6.0f, 5.0f);
    quad.m_RenderData.SetLightProbeUsage(2);
    GameObject* root = CreateGameObject("Volume");
    m_Objects.push_back(root);
    // The volumes sit on the parent and the only renderer on its child, so the boxes below show
    // that renderers of children are counted.
    quad.GetGameObject().QueryComponent<Transform>()->SetParent(root->QueryComponent<Transform>(), false);
    std::vector<std::unique_ptr<LightProbeProxyVolume>> volumes;

    // Custom bounds never set: the renderers' box, on the first update.
    LightProbeProxyVolume& custom = NewVolume(volumes, *root);
    custom.m_BoundsMode = kProxyVolumeBoundsCustom;
    custom.UpdateBounds();
    EXPECT_EQ(Vector3f(2, 4, 0), custom.m_CustomBoundsSize);
    EXPECT_EQ(Vector3f(2, 4, 5), custom.m_CustomBoundsCenter);
    EXPECT_EQ(Vector3f(1, 2, 0), custom.m_LocalBounds.m_Extent);

    // World bounds follow the renderer; without one the unit box sits at the transform.
    LightProbeProxyVolume& world = NewVolume(volumes, *root);
    world.m_BoundsMode = kProxyVolumeBoundsWorld;
    // Moving the root by 10 carries the quad along, so the centre goes from (2, 4, 5) to (12, 4,
    // 5).
    root->QueryComponent<Transform>()->SetPosition(Vector3f(10, 0, 0));
    world.UpdateBounds();
    EXPECT_EQ(Vector3f(12, 4, 5), world.m_LocalBounds.m_Center);
    quad.m_RenderData.SetLightProbeUsage(1);
    world.UpdateBounds();
    EXPECT_EQ(Vector3f(10, 0, 0), world.m_LocalBounds.m_Center) << "a renderer not asking for a volume does not count";
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), world.m_LocalBounds.m_Extent);
    // Set back so that the last check of the volume index fails to find a volume for lack of
    // support and not because the renderer stopped asking.
    quad.m_RenderData.SetLightProbeUsage(2);

    // Face mode with one cell on an axis keeps that axis's extents; the others widen by n / (n - 1).
    LightProbeProxyVolume& faces = NewVolume(volumes, *root);
    faces.m_BoundsMode = kProxyVolumeBoundsCustom;
    faces.m_CustomBoundsSize = Vector3f(2, 2, 2);
    faces.m_ResolutionMode = 1;
    // The extents start at 1 on every axis. One cell keeps 1, two cells give 2 / 1 = 2, and four
    // cells give 4 / 3.
    faces.m_CustomResolution[0] = 1, faces.m_CustomResolution[1] = 2, faces.m_CustomResolution[2] = 4;
    LightProbeProxyVolumeManager& manager = *GetLightProbeProxyVolumeManager();
    manager.Register(faces);
    manager.Update();
    ASSERT_EQ(1u, manager.GetFrameRecords().size());
    EXPECT_EQ(Vector3f(1, 2, 4 / 3.0f), manager.GetFrameRecords()[0].extents);
    EXPECT_FALSE(faces.m_Dirty);

    // Automatic refresh: a scale change of a local volume changes its resolution and world box.
    LightProbeProxyVolume& local = NewVolume(volumes, *root);
    local.m_ProbeDensity = 1.0f;
    manager.Register(local);
    manager.Update();
    EXPECT_FALSE(local.m_Dirty);
    // The texture and the world box are kept from before the change, since the checks below only
    // ask whether they differ.
    const Texture3D* before = local.GetCurrentTexture();
    const AABB worldBefore = local.m_WorldBounds;
    root->QueryComponent<Transform>()->SetLocalScale(Vector3f(4, 1, 1));
    // The two updates are called by hand because the manager's Update clears the dirty flag when
    // it refreshes; after it, the flag could no longer be checked.
    local.UpdateBounds();
    local.UpdateResolution();
    EXPECT_TRUE(local.m_Dirty);
    EXPECT_FALSE(worldBefore == local.m_WorldBounds);
    manager.Update();
    EXPECT_NE(before, local.GetCurrentTexture()) << "the refresh wrote the other texture";
    EXPECT_EQ(4 * local.m_Resolution[0], local.GetCurrentTexture()->GetDataWidth());

    // Without shader level 40 nothing refreshes and the draws get the default record.
    DeviceCapabilities& caps = const_cast<DeviceCapabilities&>(GetDeviceCapabilities());
    const int32_t level = caps.shaderLevel;
    caps.shaderLevel = 35;
    EXPECT_FALSE(IsLightProbeProxyVolumeSupported());
    LightProbeProxyVolume& unsupported = NewVolume(volumes, *root);
    manager.Register(unsupported);
    manager.Update();
    caps.shaderLevel = level;
    // The level is already restored here, so these checks see what the Update at level 35 left
    // behind: the unsupported volume has no texture, and the last record names the built-in 3D
    // texture.
    EXPECT_FALSE(manager.IsUsableThisFrame());
    EXPECT_EQ(nullptr, unsupported.GetCurrentTexture());
    EXPECT_EQ(GetBuiltinTextureIdByIndex(kTexDim3D), manager.GetFrameRecords().back().texture);
    EXPECT_EQ(-1, GetLightProbeProxyVolumeIndex(&quad)) << "not usable: blended probes";

    // Two of these volumes, custom and world, were not registered, so Unregister must also accept
    // a volume that it does not hold.
    for (const std::unique_ptr<LightProbeProxyVolume>& volume : volumes)
        manager.Unregister(*volume);
    // The records of the last frame stay as they are, and their number is compared with itself and
    // not with 0, because an update without volumes does not clear them.
    const size_t records = manager.GetFrameRecords().size();
    manager.Update();
    EXPECT_EQ(records, manager.GetFrameRecords().size()) << "without volumes the update returns at once";
}
} // namespace
} // namespace probetest
