// Render settings: defaults and the stored form in every kind with the older-version rules, the
// fog and ambient values written to the device and the global keywords, the ambient probe, the
// queries, and the consistency clamps. Then the small value types they store, the render-node
// probe test, the texture property check and the two-byte reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Serialize/BlockCachedReader.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Runtime/Camera/Lights/LightTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Raw slot numbers in two separate index spaces. The kVec values index the device's builtin vector
// array through Vector(), and the keyword values index the global keyword set through Keyword().
// They are written out as numbers here, so a renumbering in the engine makes these tests read
// another slot until this list follows.
enum : int32_t
{
    kVecFogStart = 79,
    kVecFogEnd = 80,
    kVecFogDensity = 81,
    kVecFogColor = 82,
    kVecFogParams = 83,
    kVecLightModelAmbient = 33,
    kVecAmbientSky = 94,
    kVecAmbientEquator = 95,
    kVecAmbientGround = 96,
    kVecIndirectSpecColor = 107,
    kFogLinearKeyword = 17,
    kFogExpKeyword = 18,
    kFogExp2Keyword = 19,
};

// Gives a test freshly reset settings and its own graphics device. The setters write into the
// current device and into the global shader pass context, so the tests check effects there as well
// as through the getters.
class RenderSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings.Reset();
        m_Device = StartGraphicsDevice(0);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // current device without checking it. TearDown still runs.
        ASSERT_NE(nullptr, m_Device);
    }
    void TearDown() override
    {
        ReleaseGfxDevice();
        // The pass context is global and outlives the fixture. A fog keyword left enabled here
        // would still be on when the next test starts.
        GetGlobalShaderPassContext()->keywords.Reset();
    }

    // Returns a copy of what the device holds at the time of the call, so it has to be called
    // after the setter or setup call whose effect is checked.
    BuiltinVector4 Vector(int32_t index) const { return CurrentGfxDevice()->GetBuiltinParamValues().vectors[index]; }
    static bool Keyword(int32_t index) { return GetGlobalShaderPassContext()->keywords.IsEnabled(index); }
    // Compares with gtest's tolerance of a few units in the last place, because several expected
    // values are products or colour curve results that need not match bit for bit.
    static void ExpectVector(const BuiltinVector4& v, float x, float y, float z, float w, const char* what)
    {
        EXPECT_FLOAT_EQ(x, v.x) << what;
        EXPECT_FLOAT_EQ(y, v.y) << what;
        EXPECT_FLOAT_EQ(z, v.z) << what;
        EXPECT_FLOAT_EQ(w, v.w) << what;
    }

    // Lives directly in the fixture and not on the heap, so it is destroyed after TearDown, when
    // the graphics device has already been released.
    RenderSettings m_Settings{kMemBaseObject, kCreateObjectDefault};
    GfxDevice* m_Device = nullptr;
};

TEST_F(RenderSettingsTest, ResetValues)
{
    EXPECT_FALSE(m_Settings.GetFog());
    EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), m_Settings.GetFogColor());
    EXPECT_EQ(3, m_Settings.GetFogMode());
    EXPECT_EQ(0.01f, m_Settings.GetFogDensity());
    EXPECT_EQ(0.0f, m_Settings.GetLinearFogStart());
    EXPECT_EQ(300.0f, m_Settings.GetLinearFogEnd());
    EXPECT_EQ(ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f), m_Settings.GetAmbientSkyColor());
    EXPECT_EQ(ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f), m_Settings.GetAmbientEquatorColor());
    EXPECT_EQ(ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f), m_Settings.GetAmbientGroundColor());
    EXPECT_EQ(1.0f, m_Settings.GetAmbientIntensity());
    EXPECT_EQ(0, m_Settings.GetAmbientMode());
    EXPECT_EQ(0.5f, m_Settings.GetHaloStrength());
    EXPECT_EQ(1.0f, m_Settings.GetFlareStrength());
    EXPECT_EQ(3.0f, m_Settings.GetFlareFadeSpeed());
    EXPECT_EQ(128, m_Settings.GetDefaultReflectionResolution());
    EXPECT_EQ(1, m_Settings.GetReflectionBounces());
    EXPECT_EQ(1.0f, m_Settings.GetReflectionIntensity());
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), m_Settings.GetIndirectSpecularColor());
    for (float c : m_Settings.GetAmbientProbe().sh)
        EXPECT_EQ(0.0f, c);
}

// Sets values that differ from the Reset defaults, apart from the first probe coefficient, so a
// field lost in a transfer shows up as a wrong value. They also lie inside the ranges that
// ConsistencyClamps tests: density 0.25 is below 1, halo 0.75 is below 1 and the fog end 55 is
// past the start 5. Keep both properties when changing a number, and change ExpectDistinct with
// it.
void FillDistinct(RenderSettings& s)
{
    s.SetFog(true);
    s.SetFogColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    s.SetFogMode(1);
    s.SetFogDensity(0.25f);
    s.SetLinearFogStart(5.0f);
    s.SetLinearFogEnd(55.0f);
    s.SetAmbientLight(ColorRGBAf(0.6f, 0.5f, 0.4f, 1.0f));
    s.SetAmbientEquatorColor(ColorRGBAf(0.3f, 0.3f, 0.2f, 1.0f));
    s.SetAmbientGroundColor(ColorRGBAf(0.1f, 0.05f, 0.0f, 1.0f));
    s.SetAmbientIntensity(1.25f);
    s.SetAmbientMode(1);
    s.SetSkyboxMaterial(777);
    s.SetHaloStrength(0.75f);
    s.SetFlareStrength(0.5f);
    s.SetFlareFadeSpeed(6.0f);
    s.SetReflectionIntensity(0.8f);
    SphericalHarmonicsL2 probe;
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        probe.sh[i] = float(i) * 0.5f;
    s.SetAmbientProbe(probe);
    s.SetSunInstanceID(888);
}

// Exact equality is right here even for values such as 0.1f, because a transfer moves the float's
// bits and does no arithmetic on them.
void ExpectDistinct(const RenderSettings& s)
{
    EXPECT_TRUE(s.GetFog());
    EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), s.GetFogColor());
    EXPECT_EQ(1, s.GetFogMode());
    EXPECT_EQ(0.25f, s.GetFogDensity());
    EXPECT_EQ(5.0f, s.GetLinearFogStart());
    EXPECT_EQ(55.0f, s.GetLinearFogEnd());
    EXPECT_EQ(ColorRGBAf(0.6f, 0.5f, 0.4f, 1.0f), s.GetAmbientSkyColor());
    EXPECT_EQ(ColorRGBAf(0.3f, 0.3f, 0.2f, 1.0f), s.GetAmbientEquatorColor());
    EXPECT_EQ(ColorRGBAf(0.1f, 0.05f, 0.0f, 1.0f), s.GetAmbientGroundColor());
    EXPECT_EQ(1.25f, s.GetAmbientIntensity());
    EXPECT_EQ(1, s.GetAmbientMode());
    EXPECT_EQ(777, s.GetSkyboxMaterialInstanceID());
    EXPECT_EQ(0.75f, s.GetHaloStrength());
    EXPECT_EQ(0.5f, s.GetFlareStrength());
    EXPECT_EQ(6.0f, s.GetFlareFadeSpeed());
    EXPECT_EQ(0.8f, s.GetReflectionIntensity());
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_EQ(float(i) * 0.5f, s.GetAmbientProbe().sh[i]) << i;
}

// One written image is read back along three paths: native order, reversed byte order, and matched
// against a type tree. The last part pins the stored layout itself.
TEST_F(RenderSettingsTest, EveryTransferKindKeepsTheFields)
{
    FillDistinct(m_Settings);
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    RenderSettings read(kMemBaseObject, kCreateObjectDefault);
    ReadObject(read, bytes);
    ExpectDistinct(read);

    const TypeTree tree = BuildTypeTree(m_Settings);
    std::vector<uint8_t> reversed;
    // The plain bytes do not say where one value ends and the next begins, so the reversal needs
    // the type tree to know which bytes belong together.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    RenderSettings swapped(kMemBaseObject, kCreateObjectDefault);
    ReadObjectSwapped(swapped, reversed);
    ExpectDistinct(swapped);

    RenderSettings safe(kMemBaseObject, kCreateObjectDefault);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(safe, tree, buffer);
    ExpectDistinct(safe);

    // The order matters as much as the names. The native and swapped reads get no tree and take
    // values by position, so a field that is moved or inserted changes the meaning of stored
    // bytes. Only the tree-matched read can cope with that.
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    EXPECT_EQ((std::vector<std::string>{"m_Fog",
                                        "m_FogColor",
                                        "m_FogMode",
                                        "m_FogDensity",
                                        "m_LinearFogStart",
                                        "m_LinearFogEnd",
                                        "m_AmbientSkyColor",
                                        "m_AmbientEquatorColor",
                                        "m_AmbientGroundColor",
                                        "m_AmbientIntensity",
                                        "m_AmbientMode",
                                        "m_SkyboxMaterial",
                                        "m_HaloStrength",
                                        "m_FlareStrength",
                                        "m_FlareFadeSpeed",
                                        "m_HaloTexture",
                                        "m_SpotCookie",
                                        "m_DefaultReflectionMode",
                                        "m_DefaultReflectionResolution",
                                        "m_ReflectionBounces",
                                        "m_ReflectionIntensity",
                                        "m_CustomReflection",
                                        "m_AmbientProbe",
                                        "m_GeneratedSkyboxReflection",
                                        "m_Sun",
                                        "m_IndirectSpecularColor"}),
              names);
    // OlderVersionsAreConverted relies on this number: data stamped 7 is taken as it is, while
    // versions 1, 4 and 5 go through conversion rules. Raising it means adding a case there.
    EXPECT_EQ(7, tree.Root().GetNode().m_Version);
    TypeTreeIterator probe = tree.Root().FirstChild();
    while (std::string(probe.GetName()) != "m_AmbientProbe")
        probe = probe.NextSibling();
    EXPECT_STREQ("SphericalHarmonicsL2", probe.GetTypeName());
    // The index is padded to two columns, so the name has a space in it. "sh[0]" would be a
    // different name and would not match stored data; ProbeWithoutFive builds its names with the
    // same padding.
    EXPECT_STREQ("sh[ 0]", probe.FirstChild().GetName());
}

// Writes a small stored form under the type name of the real settings, with a version number of
// the test's choosing. Reading it into a RenderSettings then runs the conversion rules for that
// version.
struct OldRenderSettings
{
    // Has no default and comes first, so that OldRenderSettings old{4} sets the version and leaves
    // the other members at their initial values.
    int32_t version;
    int32_t mode = 0;
    float intensity = 1.0f;
    float reflection = 1.0f;
    bool storeOldAmbient = false;
    ColorRGBAf sky{0.2f, 0.4f, 0.6f, 1.0f};
    ColorRGBAf equator{0.1f, 0.1f, 0.1f, 1.0f};
    static const char* GetTypeString() { return "RenderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        // Picks between the two ambient layouts: a single colour without a mode, or three colours
        // with a mode. The equator and ground entries share one value, while the sky has a
        // different one, so a test can tell which colour ended up in the sky slot.
        if (storeOldAmbient)
            transfer.Transfer(sky, "m_AmbientLight");
        else
        {
            transfer.Transfer(sky, "m_AmbientSkyColor");
            transfer.Transfer(equator, "m_AmbientEquatorColor");
            transfer.Transfer(equator, "m_AmbientGroundColor");
            transfer.Transfer(mode, "m_AmbientMode");
        }
        transfer.Transfer(intensity, "m_AmbientIntensity");
        transfer.Transfer(reflection, "m_ReflectionIntensity");
    }
};

TEST_F(RenderSettingsTest, OlderVersionsAreConverted)
{
    {
        // Version 1: the old colour becomes a flat ambient in all three slots, times the intensity.
        OldRenderSettings old{1};
        old.storeOldAmbient = true;
        old.intensity = 2.0f;
        StoreAndSafeRead(old, "RenderSettings", m_Settings);
        // The version 1 form stores no mode, so the flat mode 3 comes from the conversion.
        EXPECT_EQ(3, m_Settings.GetAmbientMode());
        // The sky (0.2, 0.4, 0.6, 1) times intensity 2. Alpha is scaled too, and nothing is
        // clamped to 1, so blue becomes 1.2 and alpha 2.
        const ColorRGBAf expected(0.4f, 0.8f, 1.2f, 2.0f);
        EXPECT_EQ(expected, m_Settings.GetAmbientSkyColor());
        EXPECT_EQ(expected, m_Settings.GetAmbientEquatorColor());
        EXPECT_EQ(expected, m_Settings.GetAmbientGroundColor());
    }
    {
        // Version 4, flat: the sky takes the equator colour.
        OldRenderSettings old{4};
        // The stored sky is (0.2, 0.4, 0.6) and the equator 0.1 in all three channels, so reading
        // 0.1 back from the sky slot proves the copy.
        old.mode = 3;
        StoreAndSafeRead(old, "RenderSettings", m_Settings);
        EXPECT_EQ(ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f), m_Settings.GetAmbientSkyColor());
    }
    {
        // Version 5 in linear space: both intensities through the gamma curve.
        LinearColorSpaceScope linear;
        // The conversion happens during the read and depends on the active colour space, so the
        // scope has to be open before StoreAndSafeRead. It closes with this block, which keeps the
        // version 7 case below out of linear space.
        OldRenderSettings old{5};
        old.intensity = 0.5f;
        old.reflection = 0.25f;
        StoreAndSafeRead(old, "RenderSettings", m_Settings);
        EXPECT_FLOAT_EQ(ShaderLinearToGamma(0.5f), m_Settings.GetAmbientIntensity());
        EXPECT_FLOAT_EQ(ShaderLinearToGamma(0.25f), m_Settings.GetReflectionIntensity());
        // The ambient intensity is converted depending on the mode. Mode 0 above sent 0.5 through
        // the curve, while with mode 1 the same stored 0.5 comes back unchanged.
        old.mode = 1;
        StoreAndSafeRead(old, "RenderSettings", m_Settings);
        EXPECT_EQ(0.5f, m_Settings.GetAmbientIntensity());
    }
    {
        // The current version is the control case. Intensity 2 would have doubled the sky under
        // the version 1 rule, but here the colour is read back exactly as stored.
        OldRenderSettings old{7};
        old.intensity = 2.0f;
        StoreAndSafeRead(old, "RenderSettings", m_Settings);
        EXPECT_EQ(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), m_Settings.GetAmbientSkyColor());
    }
}

// Runs a table of fog states through the setters and compares the four device vectors and the
// three keywords after each row, then checks the fog colour in both colour spaces.
TEST_F(RenderSettingsTest, FogValuesAndKeywords)
{
    struct Case
    {
        bool fog;
        int32_t mode;
        float start, end, density;
        // Packs three expectations into one vector: x is the fog start, y the end and z the
        // density; w is not compared. On the device each of them fills all four components of its
        // own vector.
        BuiltinVector4 expectStartEndDensity;
        BuiltinVector4 params;
        // The one keyword that should be on, or -1 for none. No keyword has index -1, so such a
        // row expects all three to be off.
        int32_t keyword;
    };
    const float d = 0.5f;
    // For linear fog, params z is -1 / (end - start) and w is end / (end - start): 2 to 12 gives
    // -1/10 = -0.1 and 12/10 = 1.2. With start equal to end, both are 0 instead of a division by
    // zero. The x and y terms depend on density alone and are written in every mode while fog is
    // on. With fog off, the device gets 10000, 20000 and zeros whatever the fields hold. The
    // unknown mode 9 still writes its values but enables no keyword.
    const Case cases[] = {
        {false, 1, 2.0f, 12.0f, d, {10000.0f, 20000.0f, 0.0f, 0.0f}, {0, 0, 0, 0}, -1},
        {true, 1, 2.0f, 12.0f, d, {2.0f, 12.0f, d, 0.0f}, {d * 1.2011224f, d * 1.442695f, -0.1f, 1.2f}, kFogLinearKeyword},
        {true, 1, 7.0f, 7.0f, d, {7.0f, 7.0f, d, 0.0f}, {d * 1.2011224f, d * 1.442695f, 0.0f, 0.0f}, kFogLinearKeyword},
        {true, 2, 2.0f, 12.0f, d, {2.0f, 12.0f, d, 0.0f}, {d * 1.2011224f, d * 1.442695f, 0, 0}, kFogExpKeyword},
        {true, 3, 2.0f, 12.0f, d, {2.0f, 12.0f, d, 0.0f}, {d * 1.2011224f, d * 1.442695f, 0, 0}, kFogExp2Keyword},
        {true, 9, 2.0f, 12.0f, d, {2.0f, 12.0f, d, 0.0f}, {d * 1.2011224f, d * 1.442695f, 0, 0}, -1},
    };
    for (const Case& c : cases)
    {
        // A keyword left on from before is cleared.
        GetGlobalShaderPassContext()->keywords.Enable(kFogExpKeyword);
        // The object is reused from row to row, so in between these calls it holds a mix of this
        // row and the previous one. The device is read after the last setter, when all five values
        // belong to the row.
        m_Settings.SetLinearFogStart(c.start);
        m_Settings.SetLinearFogEnd(c.end);
        m_Settings.SetFogDensity(c.density);
        m_Settings.SetFogMode(c.mode);
        m_Settings.SetFog(c.fog);
        const std::string what = std::to_string(c.fog) + " mode " + std::to_string(c.mode);
        const BuiltinVector4 s = Vector(kVecFogStart), e = Vector(kVecFogEnd), den = Vector(kVecFogDensity);
        ExpectVector(s, c.expectStartEndDensity.x, c.expectStartEndDensity.x, c.expectStartEndDensity.x, c.expectStartEndDensity.x,
                     what.c_str());
        ExpectVector(e, c.expectStartEndDensity.y, c.expectStartEndDensity.y, c.expectStartEndDensity.y, c.expectStartEndDensity.y,
                     what.c_str());
        ExpectVector(den, c.expectStartEndDensity.z, c.expectStartEndDensity.z, c.expectStartEndDensity.z, c.expectStartEndDensity.z,
                     what.c_str());
        ExpectVector(Vector(kVecFogParams), c.params.x, c.params.y, c.params.z, c.params.w, what.c_str());
        // Compares in both directions: the expected keyword must be on and the other two off. A
        // mode change that enabled the new keyword without clearing the old one would fail here.
        for (int32_t keyword : {kFogLinearKeyword, kFogExpKeyword, kFogExp2Keyword})
            EXPECT_EQ(keyword == c.keyword, Keyword(keyword)) << what << " keyword " << keyword;
    }
    m_Settings.SetFogColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    ExpectVector(Vector(kVecFogColor), 0.5f, 0.5f, 0.5f, 0.5f, "gamma fog colour");
    LinearColorSpaceScope linear;
    // The same colour is set a second time on purpose. The colour space has changed since the
    // first call, so a setter that returned early on an equal value would leave the gamma result
    // on the device.
    m_Settings.SetFogColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const float l = ShaderGammaToLinear(0.5f);
    // Only red, green and blue go through the curve; alpha stays 0.5.
    ExpectVector(Vector(kVecFogColor), l, l, l, 0.5f, "linear fog colour");
}

// Without fog the factor is 0. With fog, the squared exponential formula is used even though the
// mode is 1, the linear one: density 0.1 at distance 10 gives 0.01 * 100 = 1, so the factor is 1 -
// exp(-1), about 0.632.
TEST_F(RenderSettingsTest, FogFactorIgnoresTheMode)
{
    EXPECT_EQ(0.0f, m_Settings.CalculateFogFactor(10.0f));
    m_Settings.SetFog(true);
    m_Settings.SetFogMode(1);
    m_Settings.SetFogDensity(0.1f);
    EXPECT_FLOAT_EQ(1.0f - std::exp(-(0.01f * 100.0f)), m_Settings.CalculateFogFactor(10.0f));
}

TEST_F(RenderSettingsTest, AmbientProbeByMode)
{
    // Sets the mode, rebuilds the probe and returns a copy of it, so earlier results stay valid
    // for comparison after the mode changes again.
    auto probeFor = [&](int32_t mode) {
        m_Settings.SetAmbientMode(mode);
        m_Settings.UpdateRenderingAmbientProbe();
        return m_Settings.GetAmbientProbeForRendering();
    };
    // Exact comparison is intended: modes that share a calculation must give identical floats, not
    // just close ones.
    auto same = [](const SphericalHarmonicsL2& a, const SphericalHarmonicsL2& b) {
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            if (a.sh[i] != b.sh[i])
                return false;
        return true;
    };
    const SphericalHarmonicsL2 flat = probeFor(3);
    // A flat ambient has only the constant term: the linearised sky colour.
    EXPECT_FLOAT_EQ(ShaderGammaToLinear(0.212f), flat.sh[0]);
    // The 27 coefficients are stored channel by channel, nine at a time, so red's constant term is
    // at index 0 and green's at 9. 0.227 is the green of the default sky colour.
    EXPECT_FLOAT_EQ(ShaderGammaToLinear(0.227f), flat.sh[9]);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(0.0f, flat.sh[i]) << i;
    // With the settings as Reset leaves them, mode 0 gives the flat result, and further down mode
    // 2 gives the same as the gradient of mode 1.
    EXPECT_TRUE(same(flat, probeFor(0)));
    const SphericalHarmonicsL2 gradient = probeFor(1);
    EXPECT_FALSE(same(flat, gradient));
    EXPECT_TRUE(same(gradient, probeFor(2)));
    SphericalHarmonicsL2 custom;
    custom.sh[4] = 9.0f;
    m_Settings.SetAmbientProbe(custom);
    // Mode 4 hands out the probe stored by SetAmbientProbe unchanged, without building one from
    // the ambient colours.
    EXPECT_TRUE(same(custom, probeFor(4)));

    // The ambient light setter touches only the sky colour and the probe.
    m_Settings.SetAmbientMode(1);
    // Mode 1 is selected again first, because in mode 4 the probe would not depend on the sky
    // colour. The equator must keep its default, and the probe must differ from the gradient built
    // with the default sky.
    m_Settings.SetAmbientLight(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), m_Settings.GetAmbientSkyColor());
    EXPECT_EQ(ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f), m_Settings.GetAmbientEquatorColor());
    EXPECT_FALSE(same(gradient, m_Settings.GetAmbientProbeForRendering()));
}

// These vectors are written by SetupAmbientShaderValues, so the test calls it again after
// switching the colour space; the change of space alone does not update the device.
TEST_F(RenderSettingsTest, PerCameraAmbientValues)
{
    m_Settings.SetAmbientLight(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.8f));
    m_Settings.SetupAmbientShaderValues();
    // The legacy value is half the sky colour, alpha included: (0.5, 0.25, 1.0, 0.8) becomes
    // (0.25, 0.125, 0.5, 0.4).
    ExpectVector(Vector(kVecLightModelAmbient), 0.25f, 0.125f, 0.5f, 0.4f, "legacy ambient");
    ExpectVector(Vector(kVecAmbientSky), 0.5f, 0.25f, 1.0f, 0.8f, "sky");
    ExpectVector(Vector(kVecAmbientEquator), 0.114f, 0.125f, 0.133f, 1.0f, "equator");
    ExpectVector(Vector(kVecAmbientGround), 0.047f, 0.043f, 0.035f, 1.0f, "ground");
    ExpectVector(Vector(kVecIndirectSpecColor), 0.0f, 0.0f, 0.0f, 1.0f, "indirect specular without skybox");
    LinearColorSpaceScope linear;
    m_Settings.SetupAmbientShaderValues();
    // Blue stays 1.0 because the curve maps 1 to 1, and alpha stays 0.8 because it is not
    // converted.
    ExpectVector(Vector(kVecAmbientSky), ShaderGammaToLinear(0.5f), ShaderGammaToLinear(0.25f), 1.0f, 0.8f, "linear sky");
}

TEST_F(RenderSettingsTest, WithoutASkyboxTheIndirectSpecularIsBlack)
{
    // A large intensity is used to show that it cannot lift the result off black, and that alpha
    // stays 1 instead of being scaled to 3.
    m_Settings.SetReflectionIntensity(3.0f);
    m_Settings.UpdateIndirectSpecularColor();
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), m_Settings.GetIndirectSpecularColor());
    // No material with this id is created in the test, so a skybox id alone is not enough to
    // change the colour.
    m_Settings.SetSkyboxMaterial(12345);
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), m_Settings.GetIndirectSpecularColor());
}

// The setters refresh shader values only; the fields are set through a stored form.
struct StoredClampFields
{
    // The initial values are all in range, so a row of ConsistencyClamps breaks just the field it
    // names. The rows fill this struct by position, so a member that is moved or inserted here
    // shifts their meaning.
    int32_t bounces = 1;
    int32_t resolution = 128;
    float density = 0.01f;
    float start = 0.0f;
    float end = 300.0f;
    float halo = 0.5f;
    static const char* GetTypeString() { return "RenderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Stamped with the current version so that no conversion rule for older data alters the
        // values before the clamps see them.
        transfer.SetVersion(7);
        transfer.Transfer(bounces, "m_ReflectionBounces");
        transfer.Transfer(resolution, "m_DefaultReflectionResolution");
        transfer.Transfer(density, "m_FogDensity");
        transfer.Transfer(start, "m_LinearFogStart");
        transfer.Transfer(end, "m_LinearFogEnd");
        transfer.Transfer(halo, "m_HaloStrength");
    }
};

TEST_F(RenderSettingsTest, ConsistencyClamps)
{
    struct Row
    {
        StoredClampFields stored;
        bool (*check)(const RenderSettings&);
        const char* what;
    };
    // Out-of-range input and its result: bounces 0 becomes 1 and 9 becomes 5, resolution 1 becomes
    // 2, density 2 becomes 1, halo 4 becomes 1. A fog end equal to the start is pushed out by
    // 0.01, so 10 and 10 give an end of 10.01 and the linear fog range does not collapse to zero.
    const Row rows[] = {
        {StoredClampFields{0}, [](const RenderSettings& s) { return s.GetReflectionBounces() == 1; }, "bounces 0"},
        {StoredClampFields{9}, [](const RenderSettings& s) { return s.GetReflectionBounces() == 5; }, "bounces 9"},
        {StoredClampFields{1, 1}, [](const RenderSettings& s) { return s.GetDefaultReflectionResolution() == 2; }, "resolution 1"},
        {StoredClampFields{1, 128, 2.0f}, [](const RenderSettings& s) { return s.GetFogDensity() == 1.0f; }, "density 2"},
        {StoredClampFields{1, 128, 0.01f, 10.0f, 10.0f}, [](const RenderSettings& s) { return s.GetLinearFogEnd() == 10.0f + 0.01f; }, "end = start"},
        {StoredClampFields{1, 128, 0.01f, 0.0f, 300.0f, 4.0f}, [](const RenderSettings& s) { return s.GetHaloStrength() == 1.0f; }, "halo 4"},
    };
    for (const Row& row : rows)
    {
        // Transfer is a non-const member, so the const row is copied before it is stored. Each row
        // writes all six fields, so a clamped value from the previous row does not carry over into
        // this one.
        StoredClampFields stored = row.stored;
        StoreAndSafeRead(stored, "RenderSettings", m_Settings);
        m_Settings.CheckConsistency();
        EXPECT_TRUE(row.check(m_Settings)) << row.what;
    }
}

TEST_F(RenderSettingsTest, TheSunFallsBackToTheBrightestDirectionalLight)
{
    // Needs a world without directional lights, so a light left behind by another test would break
    // this line. That is also why both objects are destroyed at the end.
    EXPECT_EQ(nullptr, m_Settings.GetSun());
    GameObject* dim = CreateGameObject("Dim");
    GameObject* bright = CreateGameObject("Bright");
    Light& dimLight = *static_cast<Light*>(AddComponentByClassID(*dim, Light::kClassID));
    Light& brightLight = *static_cast<Light*>(AddComponentByClassID(*bright, Light::kClassID));
    dimLight.GetWritableLightData().m_Type = kLightDirectional;
    brightLight.GetWritableLightData().m_Type = kLightDirectional;
    dimLight.SetIntensity(0.5f);
    brightLight.SetIntensity(2.0f);
    // No sun has been set, so the choice falls to intensity: 2.0 wins over 0.5.
    EXPECT_EQ(&brightLight, m_Settings.GetSun());
    // An explicit sun takes precedence over brightness, which is why the dimmer light is the one
    // chosen here.
    m_Settings.SetSunInstanceID(dimLight.GetInstanceID());
    EXPECT_EQ(&dimLight, m_Settings.GetSun());
    DestroyObjectHighLevel(dim);
    DestroyObjectHighLevel(bright);
}

TEST_F(RenderSettingsTest, ApplySettingsWritesTheGlobalDefaultsAndFollowsTheActiveScene)
{
    // Produced on the heap, unlike m_Settings, because this object is put into the manager context
    // and is later destroyed through DestroySingleObject.
    RenderSettings& settings = *static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings.Reset();
    ShaderPropertySheet& sheet = GetGlobalShaderPassContext()->properties;
    settings.SetFog(true);
    settings.SetFogMode(2);
    // Only the active scene's settings apply on load; these are not in slot 24 yet.
    GetGlobalShaderPassContext()->keywords.Reset();
    // The setters above had already enabled the keyword, and it was cleared just before this call.
    // The keyword staying off therefore shows that waking inactive settings applies nothing.
    settings.AwakeFromLoad(AwakeFromLoadMode(0));
    EXPECT_FALSE(Keyword(kFogExpKeyword));

    // Remembered so that the slot can be put back before the object is destroyed; otherwise the
    // context would keep pointing at freed settings.
    Object* previous = GetManagerFromContext(kRenderSettingsSlot);
    SetManagerInContext(kRenderSettingsSlot, &settings);
    EXPECT_EQ(&settings, GetRenderSettings());
    // Becoming the active settings has no effect on the keywords by itself here; the scene change
    // callback is what applies them. It is invoked with null for both scenes.
    GetEngineCallbackRegistry().activeSceneChanged.Invoke(nullptr, nullptr);
    EXPECT_TRUE(Keyword(kFogExpKeyword));
    const int32_t offset = sheet.FindVectorOffset(ShaderPropertyName::Find("_LightDir"));
    ASSERT_GE(offset, 0);
    // Cleared again so that the next check can only pass if AwakeFromLoad itself applies the fog,
    // now that the settings are in the slot.
    GetGlobalShaderPassContext()->keywords.Reset();
    settings.AwakeFromLoad(AwakeFromLoadMode(0));
    EXPECT_TRUE(Keyword(kFogExpKeyword));
    SetManagerInContext(kRenderSettingsSlot, previous);
    DestroySingleObject(&settings);
}

// --- The small value types in their stored forms. ---

template<class T>
struct Stored
{
    // The bytes carry no description of themselves, so the tree travels with them. T is just a tag
    // for the type that was written: ReadConverted accepts an image of another type, while
    // ReadSwapped insists on the same one.
    TypeTree tree{kMemTypeTree};
    dynamic_array<uint8_t> bytes{kMemTempAlloc};
};

template<class T>
void Store(T& value, const char* name, Stored<T>& out)
{
    // Two passes run the same Transfer method, one building the tree and one writing the bytes.
    // Since both see the same fields in the same order, the tree describes the bytes exactly.
    TypeTreeBuildTransfer build(out.tree, 0);
    build.TransferRoot(value, name);
    MemoryCacheWriter sink(out.bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(value, name);
    // Finishes the write; the image is not to be read from out.bytes before this call.
    write.GetWriter().CompleteWriting();
}

template<class T, class S>
void ReadConverted(T& value, const char* name, const Stored<S>& stored)
{
    MemoryCacheReader source(stored.bytes);
    ConvertingReadTransfer read;
    // The stored tree has to be in place before TransferRoot, because the fields asked for by T
    // are looked up in it by name. This is what lets T differ from the type that was stored.
    read.SetupReadTypeTree(stored.tree.Root(), 0, stored.bytes.size(), 0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, stored.bytes.size());
    read.TransferRoot(value, name);
}

template<class T>
void ReadSwapped(T& value, const char* name, const Stored<T>& stored)
{
    std::vector<uint8_t> native(stored.bytes.begin(), stored.bytes.end()), reversed;
    // A fatal assertion in a helper returns from the helper alone. The calling test goes on with
    // value as it was before the call.
    ASSERT_TRUE(ReverseByTypeTree(stored.tree.Root(), native, reversed));
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(reversed.begin(), reversed.end());
    MemoryCacheReader source(buffer);
    // This transfer is given no tree and reads by position, so the image must have exactly the
    // layout of T.
    SwappedBinaryReadTransfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, buffer.size());
    read.TransferRoot(value, name);
}

// The x and y of a vector, without z.
struct VectorWithoutZ
{
    float x = 1.5f, y = 2.5f;
    // Uses the type name of the full vector so that the stored tree passes for a Vector3f that
    // lacks one child.
    static const char* GetTypeString() { return "Vector3f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

// Every coefficient but the sixth.
struct ProbeWithoutFive
{
    float sh[27];
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Eight bytes are enough: the longest name, such as "sh[26]", takes six characters and the
        // terminator. Index 3 becomes "sh[ 3]", matching the padded names of the real type.
        char name[8];
        for (int i = 0; i < 27; ++i)
        {
            if (i == 5)
                continue;
            std::snprintf(name, sizeof(name), "sh[%2d]", i);
            transfer.Transfer(sh[i], name);
        }
    }
};

// The targets start with marker values, 9 in z and -7 in coefficient 5. If a missing child were
// cleared instead of left alone, the marker would turn into 0.
TEST(LightValueTypes, AMissingChildKeepsItsValue)
{
    VectorWithoutZ partial;
    Stored<VectorWithoutZ> storedVector;
    Store(partial, "v", storedVector);
    Vector3f vector(0.0f, 0.0f, 9.0f);
    ReadConverted(vector, "v", storedVector);
    EXPECT_EQ(Vector3f(1.5f, 2.5f, 9.0f), vector);

    ProbeWithoutFive probe;
    for (int i = 0; i < 27; ++i)
        probe.sh[i] = float(i);
    Stored<ProbeWithoutFive> storedProbe;
    Store(probe, "p", storedProbe);
    SphericalHarmonicsL2 read;
    read.sh[5] = -7.0f;
    ReadConverted(read, "p", storedProbe);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(i == 5 ? -7.0f : float(i), read.sh[i]) << i;
}

// The chosen floats are multiples of 0.25 between -3 and 3.5, which are exact in binary, and some
// are negative so that the sign bit is covered as well.
TEST(LightValueTypes, EveryKindRoundTrips)
{
    SphericalHarmonicsL2 probe;
    for (int i = 0; i < 27; ++i)
        probe.sh[i] = 0.25f * float(i) - 3.0f;
    Stored<SphericalHarmonicsL2> storedProbe;
    Store(probe, "p", storedProbe);
    // 27 floats of 4 bytes make 108, so there is no length prefix and no padding in the stored
    // form. The hash below is likewise exactly its 16 bytes.
    EXPECT_EQ(27u * 4u, storedProbe.bytes.size());
    SphericalHarmonicsL2 swapped;
    ReadSwapped(swapped, "p", storedProbe);
    SphericalHarmonicsL2 converted;
    ReadConverted(converted, "p", storedProbe);
    for (int i = 0; i < 27; ++i)
    {
        EXPECT_EQ(probe.sh[i], swapped.sh[i]) << i;
        EXPECT_EQ(probe.sh[i], converted.sh[i]) << i;
    }

    SerializedHash128 hash;
    // Gives 1, 18, 35 and so on up to 239, then 256, which wraps to 0. The sixteen bytes are all
    // different, so a byte that moves during the swapped read is noticed.
    for (int i = 0; i < 16; ++i)
        hash.hash.u8[i] = uint8_t(i * 17 + 1);
    Stored<SerializedHash128> storedHash;
    Store(hash, "h", storedHash);
    EXPECT_EQ(16u, storedHash.bytes.size());
    SerializedHash128 other;
    ReadSwapped(other, "h", storedHash);
    EXPECT_EQ(hash.hash, other.hash);

    Vector3f vector(1.0f, -2.0f, 3.5f);
    Stored<Vector3f> storedVector;
    Store(vector, "v", storedVector);
    Vector3f swappedVector;
    ReadSwapped(swappedVector, "v", storedVector);
    EXPECT_EQ(vector, swappedVector);
}

// --- The render-node probe test, as a truth table. ---
TEST(LightProbeUse, TruthTable)
{
    struct Case
    {
        uint16_t lightmap;
        uint16_t realtimeLightmap;
        uint32_t usage;
        bool explicitProbe;
        bool probesAllowed;
        uint32_t secondSource;
        bool expected;
    };
    // A node with a lightmap of either sort gets no probes, and index 0 counts as a real lightmap;
    // the temporary marker counts as none. Usage 0 turns probes off even with the explicit flag.
    // The third and fourth rows differ only in that flag: when probes are not allowed, it is what
    // lets the node use them.
    const Case cases[] = {
        {kNoLightmap, kNoLightmap, 1, false, true, 0, true},
        {kNoLightmap, kNoLightmap, 2, false, true, 0, true},
        {kNoLightmap, kNoLightmap, 2, false, false, 1, false},
        {kNoLightmap, kNoLightmap, 2, true, false, 1, true},
        {kNoLightmap, kNoLightmap, 0, true, true, 0, false},
        {kNoLightmap, kNoLightmap, 0, false, true, 1, false},
        {kNoLightmapTemporary, kNoLightmap, 1, false, true, 0, true},
        {0, kNoLightmap, 1, true, true, 1, false},
        {kNoLightmap, 3, 1, true, true, 1, false},
    };
    for (const Case& c : cases)
    {
        RendererRenderData node;
        node.lightmapIndex = c.lightmap;
        node.realtimeLightmapIndex = c.realtimeLightmap;
        node.SetLightProbeUsage(c.usage);
        if (c.explicitProbe)
            node.SetFlags(node.GetFlags() | kRendererProbeDataFromHint);
        EXPECT_EQ(c.expected, RenderNodeUsesLightProbes(node, c.probesAllowed, c.secondSource))
            << c.lightmap << " " << c.realtimeLightmap << " " << c.usage << " " << c.explicitProbe << " " << c.probesAllowed << " "
            << c.secondSource;
    }
}

TEST(LightProbeUse, WithoutProbeDataEveryQueryAnswersNone)
{
    LightingInputs inputs;
    // Initialised without any source, which is a valid state: the queries below must give neutral
    // answers and must not touch probe data.
    inputs.Init(nullptr, nullptr);
    LightProbeSample sample;
    EXPECT_FALSE(InterpolateLightProbes(inputs, Vector3f(1, 2, 3), 0, sample));
    EXPECT_EQ(-1, sample.tetrahedronIndex);
    SphericalHarmonicsL2 sh;
    // A non-zero coefficient is put in beforehand to show that ComputeProbeSH overwrites the
    // output with zeros and does not simply leave it alone.
    sh.sh[3] = 4.0f;
    ComputeProbeSH(inputs, sample, sh);
    EXPECT_EQ(0.0f, sh.sh[3]);
    // The neutral occlusion is 1, not 0, so a caller that multiplies by it leaves the light
    // unchanged.
    EXPECT_EQ(1.0f, ComputeProbeOcclusion(inputs, sample, nullptr));
    EXPECT_EQ(-1, GetLightProbeProxyVolumeIndex(nullptr));
    EXPECT_EQ(0, inputs.flags);
    EXPECT_EQ(1.0f, inputs.realtimeProbeScale);
}

// --- The texture property check's cases. ---
TEST(LightTextureProperty, DimensionCheck)
{
    const int32_t name = ShaderPropertyName::Find("_LightCookieCheck");
    {
        TextureProperty property;
        property.requiredDimension = kTexDim2D;
        LogCapture log;
        // A mismatch is reported but not refused: the property still takes texture 5 and the cube
        // dimension. The capture is created before the call so that it receives the message.
        property.AssignChecked(5, kTexDimCUBE, name);
        EXPECT_EQ(5u, property.textureID);
        EXPECT_EQ(int32_t(kTexDimCUBE), property.dimension);
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ("Error assigning Cube texture to 2D texture property '_LightCookieCheck': Dimensions must match", log.messages[0]);
    }
    {
        TextureProperty property;
        property.requiredDimension = kTexDim2D;
        LogCapture log;
        // Texture 0 with dimension 0 clears the property. Dimension 0 differs from the required
        // 2D, yet this must not count as a mismatch.
        property.AssignChecked(0, 0, name);
        EXPECT_TRUE(log.messages.empty());
    }
    {
        TextureProperty property;
        property.requiredDimension = kTexDimAny;
        LogCapture log;
        // The log is checked once after the loop, so a message from any one of the five dimensions
        // fails the test.
        for (int32_t dimension : {1, 2, 3, 4, 5})
            property.AssignChecked(9, dimension, name);
        EXPECT_TRUE(log.messages.empty());
    }
}

// --- Two-byte reads across the end of a cached block. ---
TEST(LightTwoByteReads, StraddlingABlockReadsTheSameValue)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // The step of 7 makes neighbouring bytes differ, so a read that is off by one gives another
    // value. The last position tested needs 2 * kBlockSize + 1 bytes, so 600 bytes are enough for
    // block sizes up to 299.
    for (int i = 0; i < 600; ++i)
        buffer.push_back(uint8_t(i * 7 + 3));
    MemoryCacheReader source(buffer);
    BlockCachedReader reader;
    reader.InitRead(source, 0, buffer.size());
    // Position 10 is the plain case: it reads bytes 73 and 80, which is 20553 on a little-endian
    // machine. The other two start on the last byte of a block, so the second byte has to come
    // from the next one.
    for (uint64_t position : {uint64_t(10), uint64_t(MemoryCacheReader::kBlockSize - 1), uint64_t(2 * MemoryCacheReader::kBlockSize - 1)})
    {
        uint16_t value = 0;
        reader.ReadAt(position, value);
        uint16_t expected = 0;
        // Copied with memcpy because the position may be odd, where reading through a uint16_t
        // pointer would be misaligned. It also gives the expected value in the machine's own byte
        // order.
        std::memcpy(&expected, buffer.data() + position, 2);
        EXPECT_EQ(expected, value) << position;
        // ReadAt leaves the reader just after the value, as a sequential read would, even when it
        // had to change blocks.
        EXPECT_EQ(position + 2, reader.GetPosition()) << position;
    }
    // Repeats the straddling read through SetPosition and Read, the sequential route, which must
    // agree with ReadAt.
    reader.SetPosition(MemoryCacheReader::kBlockSize - 1);
    uint16_t sequential = 0;
    reader.Read(sequential);
    uint16_t expected = 0;
    std::memcpy(&expected, buffer.data() + MemoryCacheReader::kBlockSize - 1, 2);
    EXPECT_EQ(expected, sequential);
    reader.End();
}
}
