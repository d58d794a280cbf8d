// Light shader constants on a recording device: type keywords, world-to-light matrices, the
// light colour and texture, the base and additional passes, view-space vertex lights, the
// vertex-lit pass and the light scissor with its restore.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Runtime/Camera/Lights/LightBlockTestSupport.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Keyword indices. The five type keywords are consecutive, which lets the tests loop from kSpot to
// kPointCookie. The vertex-light keyword lies outside that range and is checked on its own.
enum : int32_t
{
    kSpot = 0,
    kDirectional = 1,
    kDirectionalCookie = 2,
    kPoint = 3,
    kPointCookie = 4,
    kVertexLightOn = 21,
};

class LightConstantsTest : public testing::Test
{
protected:
    RecordingGfxDevice m_Device;
    ShaderPassContext m_Context{kMemShader};
    LightBlockFixture m_Lights;
    std::vector<Object*> m_Objects;
    // Bound for spot and point lights without a cookie. SetUp gives each its own texture, so the
    // bound ID tells which default was used.
    ForwardLightDefaultTextures m_Defaults;

    void SetUp() override
    {
        m_Defaults.spot = NewTexture();
        m_Defaults.point = NewTexture();
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }
    Texture2D* NewTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // A small texture is enough: the tests compare texture IDs and never read pixels.
        texture->Allocate(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr);
        m_Objects.push_back(texture);
        return texture;
    }
    Vector4f Vec(int32_t index) const
    {
        const BuiltinVector4& v = m_Device.GetBuiltinParamValues().vectors[index];
        return Vector4f(v.x, v.y, v.z, v.w);
    }
    void SetVec(int32_t index, const Vector4f& v)
    {
        m_Device.GetBuiltinParamValues().vectors[index] = BuiltinVector4{v.x, v.y, v.z, v.w};
    }
    // A reference to the device's live matrix, so it shows whatever was written last, including
    // the marker values tests put there.
    const Matrix4x4f& WorldToLight() { return m_Device.GetBuiltinParamValues().matrices[kShaderMatWorldToLight]; }
    // The bound "_LightTexture0", 0 when none was bound.
    TextureID LightTexture() const
    {
        const int32_t offset = m_Context.properties.FindPropertyOffset(ShaderPropertyName::Find("_LightTexture0"));
        return offset < 0 ? 0 : m_Context.properties.GetTextureAtOffset(offset)->textureID;
    }
    // Walks the type keywords in ascending order, so expected lists must be ascending too. The
    // vertex-light keyword is never included.
    std::vector<int32_t> TypeKeywords() const
    {
        std::vector<int32_t> on;
        for (int32_t k = kSpot; k <= kPointCookie; ++k)
            if (m_Context.keywords.IsEnabled(k))
                on.push_back(k);
        return on;
    }
    // The record itself, not a copy. A block points at the active lights, which point at their
    // records, so a change made here is seen by the next setup call.
    SharedLightData& LightData(int32_t index) { return *m_Lights.active.lights[size_t(index)].light; }
    // A block written by hand: the pointers follow the header.
    const ForwardLightsBlock& MakeBlock(const ActiveLight* main, const std::vector<const ActiveLight*>& add,
                                        const std::vector<const ActiveLight*>& vertex, float addFade, float vertexFade,
                                        float occlusion)
    {
        // Zeroed first, so any field the helper does not set holds 0.
        ForwardLightsBlock header{};
        header.mainLight = main;
        header.addLightCount = int32_t(add.size());
        header.vertexLightCount = int32_t(vertex.size());
        header.lastAddLightFade = addFade;
        header.lastVertexLightFade = vertexFade;
        header.mainLightOcclusion = occlusion;
        m_Lights.blocks.clear();
        // The size includes the pointers after the header, so both counts must be filled in before
        // it is asked for.
        m_Lights.blocks.resize_uninitialized(header.GetSize());
        std::memcpy(m_Lights.blocks.data(), &header, sizeof(header));
        // The pointers begin right behind the header, first the additional lights and then the
        // vertex lights. The block finds the second group by the count of the first, so the two
        // loops cannot be swapped.
        auto** lights = reinterpret_cast<const ActiveLight**>(m_Lights.blocks.data() + sizeof(header));
        for (const ActiveLight* light : add)
            *lights++ = light;
        for (const ActiveLight* light : vertex)
            *lights++ = light;
        // The result points into m_Lights.blocks, which the next MakeBlock overwrites. Use each
        // block before making another.
        return GetForwardLightsBlock(m_Lights.blocks, 0);
    }
};

void ExpectConstantVector(const Vector4f& expected, const Vector4f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
    EXPECT_NEAR(expected.w, actual.w, 1e-5f) << what;
}

// Scales all four components, alpha included, as the forward colour constants do.
Vector4f Scaled(const Vector4f& v, float s)
{
    return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s);
}

TEST_F(LightConstantsTest, TypeKeywordsAreOneOfAGroup)
{
    struct Case
    {
        int32_t type;
        bool cookie;
        std::vector<int32_t> on;
    };
    const Case cases[] = {
        {kLightPoint, false, {kPoint}},         {kLightPoint, true, {kPointCookie}},
        {kLightDirectional, false, {kDirectional}}, {kLightDirectional, true, {kDirectionalCookie}},
        {kLightSpot, false, {kSpot}},           {kLightSpot, true, {kSpot}},
        {kLightArea, false, {}},
    };
    for (const Case& c : cases)
    {
        SharedLightData light;
        light.Reset();
        light.m_Type = c.type;
        light.hasCookie = c.cookie;
        // All type keywords start switched on, so the call must also switch off those that do not
        // apply. Enabling the right one would not be enough.
        for (int32_t k = kSpot; k <= kPointCookie; ++k)
            m_Context.keywords.Enable(k);
        // Not part of the type group, so it must come through the call still enabled.
        m_Context.keywords.Enable(kVertexLightOn);
        SetLightTypeKeywords(light, m_Context);
        EXPECT_EQ(c.on, TypeKeywords()) << c.type << " " << c.cookie;
        EXPECT_TRUE(m_Context.keywords.IsEnabled(kVertexLightOn));
    }
}

TEST_F(LightConstantsTest, WorldToLightMatrixPerType)
{
    struct Case
    {
        const char* what;
        int32_t type;
        bool cookie;
        Vector3f point;
        // The transformed point (x, y, z, w); unchanged types keep the preset matrix.
        Vector4f expected;
        bool unchanged;
    };
    // The lights sit unrotated at the origin with range 4. The point (2, 0, 4) / 4 gives (0.5, 0,
    // 1). For the 90° spot tan(45°) = 1, so w = 2 x 1 x 4/4 = 2. With a cookie size of 10, x is
    // 5/10 + 0.5 = 1 and y is -2.5/10 + 0.5 = 0.25, while z is flattened to 0.
    const Case cases[] = {
        {"point: scaled by the range", kLightPoint, false, Vector3f(2, 0, 4), Vector4f(0.5f, 0, 1, 1), false},
        {"spot: w = 2·tan(angle / 2)·z", kLightSpot, false, Vector3f(0, 2, 4), Vector4f(0, 0.5f, 1, 2.0f), false},
        {"directional cookie: tiles of the cookie size around 0.5", kLightDirectional, true, Vector3f(5, -2.5f, 7),
         Vector4f(1.0f, 0.25f, 0, 1), false},
        {"directional without cookie", kLightDirectional, false, Vector3f(1, 2, 3), Vector4f(), true},
        {"area", kLightArea, false, Vector3f(1, 2, 3), Vector4f(), true},
    };
    for (const Case& c : cases)
    {
        SharedLightData light;
        light.Reset();
        light.m_Type = c.type;
        light.m_Range = 4.0f;
        light.m_SpotAngle = 90.0f;
        light.m_CookieSize = 10.0f;
        light.Precalc();
        light.hasCookie = c.cookie;
        // A recognisable translation of 9 on each axis. Finding it again after the call shows that
        // the matrix was not written.
        Matrix4x4f preset;
        preset.SetTranslate(Vector3f(9, 9, 9));
        m_Device.GetBuiltinParamValues().matrices[kShaderMatWorldToLight] = preset;
        CalculateWorldToLightMatrix(m_Device, light);
        const Matrix4x4f& m = WorldToLight();
        if (c.unchanged)
        {
            EXPECT_EQ(9.0f, m.Get(0, 3)) << c.what;
            continue;
        }
        Vector4f out;
        float* o = &out.x;
        // Multiplies by (x, y, z, 1) row by row without dividing by w, so that the spot's w can be
        // checked as it is.
        for (int32_t row = 0; row < 4; ++row)
            o[row] = m.Get(row, 0) * c.point.x + m.Get(row, 1) * c.point.y + m.Get(row, 2) * c.point.z + m.Get(row, 3);
        ExpectConstantVector(c.expected, out, c.what);
    }
}

TEST_F(LightConstantsTest, ColorAndTextureByType)
{
    struct Case
    {
        int32_t type;
        bool cookie;
        // 0 none, 1 cookie, 2 default spot, 3 default point.
        int32_t bound;
    };
    const Case cases[] = {
        {kLightPoint, false, 3}, {kLightPoint, true, 1},       {kLightSpot, false, 2},
        {kLightSpot, true, 1},   {kLightDirectional, false, 0}, {kLightDirectional, true, 1},
        {kLightArea, true, 0},
    };
    for (const Case& c : cases)
    {
        // Drops the texture bound by the previous case. Without this, a case that binds nothing
        // would still find the old one.
        m_Context.properties.Clear(false);
        SharedLightData light;
        light.Reset();
        light.m_Type = c.type;
        light.m_Intensity = 2.0f;
        // Derives vertexLight.color from the light's colour and intensity, which the expected
        // colour below is built on.
        light.Precalc();
        LightCookieTexture cookie;
        cookie.textureID = c.cookie ? 77 : 0;
        cookie.dimension = c.cookie ? kTexDim2D : 0;
        SetupLightColorAndTexture(m_Device, light, m_Context, cookie, m_Defaults, 0.5f);
        ExpectConstantVector(Scaled(light.vertexLight.color, 0.5f), Vec(kShaderVecForwardLightColor0), "colour");
        // Indexed by the case's bound value. A cookie wins over the defaults. A directional light
        // without a cookie binds nothing, and an area light binds nothing even with one.
        const TextureID expected[] = {0, 77, m_Defaults.spot->GetTextureID(), m_Defaults.point->GetTextureID()};
        EXPECT_EQ(expected[c.bound], LightTexture()) << c.type << " " << c.cookie;
    }
}

TEST_F(LightConstantsTest, BasePassVertexLightsAndMainLight)
{
    // All three are left out of the node's list, as the block is written by hand. Their indices
    // are 0, 1 and 2, which also become their z positions.
    const int32_t a = m_Lights.Add({kLightPoint, 5}, false);
    const int32_t b = m_Lights.Add({kLightSpot, 3}, false);
    const int32_t sun = m_Lights.Add({kLightDirectional, 9}, false);
    // Range 5 instead of the fixture's 10 gives the two vertex lights different attenuations.
    // Precalc has to follow the change.
    LightData(b).m_Range = 5.0f;
    LightData(b).Precalc();
    Matrix4x4f turned;
    // The third axis is the light's forward, here straight down. The direction towards the light
    // is then (0, 1, 0).
    turned.SetBasis(Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0));
    LightData(sun).lightToWorld = turned;
    LightData(sun).Precalc();
    // A marker again: a directional light without a cookie must leave the matrix alone.
    m_Device.GetBuiltinParamValues().matrices[kShaderMatWorldToLight].SetTranslate(Vector3f(9, 9, 9));

    // The first vertex light is the last pixel light fading out of pixel lighting.
    const ForwardLightsBlock& block =
        MakeBlock(m_Lights.Light(sun), {m_Lights.Light(a)}, {m_Lights.Light(a), m_Lights.Light(b)}, 0.25f, 0.6f, 0.5f);
    SetupForwardBaseLights(m_Device, block, m_Context, m_Defaults);
    // Light a is both the last additional light and the first vertex light. As a pixel light it
    // keeps 0.25, so here it gets the remaining 1 - 0.25 = 0.75 and the two add up to its full
    // strength.
    ExpectConstantVector(Scaled(LightData(a).vertexLight.color, 0.75f), Vec(kShaderVecLightColor0), "first colour × (1 − fade)");
    ExpectConstantVector(Scaled(LightData(b).vertexLight.color, 0.6f), Vec(kShaderVecLightColor0 + 1), "last colour × its fade");
    ExpectConstantVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecLightColor0 + 2), "empty colour");
    ExpectConstantVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecLightColor0 + 3), "empty colour");
    const Vector3f pa = LightData(a).GetWorldPosition(), pb = LightData(b).GetWorldPosition();
    // The positions are stored by axis: one vector holds the x of up to four lights, the next the
    // y, the next the z. Component i of each belongs to vertex light i, and unused components are
    // 0.
    ExpectConstantVector(Vector4f(pa.x, pb.x, 0, 0), Vec(kShaderVec4LightPosX0), "x");
    ExpectConstantVector(Vector4f(pa.y, pb.y, 0, 0), Vec(kShaderVec4LightPosX0 + 1), "y");
    ExpectConstantVector(Vector4f(pa.z, pb.z, 0, 0), Vec(kShaderVec4LightPosX0 + 2), "z");
    // 25/100 = 0.25 for range 10 and 25/25 = 1 for range 5. Unused slots hold 1, and their black
    // colours keep them from adding light.
    ExpectConstantVector(Vector4f(25.0f / 100.0f, 1.0f, 1, 1), Vec(kShaderVec4LightAtten0), "25 / r², 1 when empty");
    EXPECT_TRUE(m_Context.keywords.IsEnabled(kVertexLightOn));
    // The main directional light: towards the light, its keyword, colour × occlusion, no texture.
    ExpectConstantVector(Vector4f(0, 1, 0, 0), Vec(kShaderVecWorldSpaceLightPos0), "main direction");
    EXPECT_EQ(std::vector<int32_t>{kDirectional}, TypeKeywords());
    ExpectConstantVector(Scaled(LightData(sun).vertexLight.color, 0.5f), Vec(kShaderVecForwardLightColor0), "main colour");
    EXPECT_EQ(0u, LightTexture());
    EXPECT_EQ(9.0f, WorldToLight().Get(0, 3));

    // One vertex light that is the faded pixel light takes 1 − fade, not the vertex fade.
    const ForwardLightsBlock& one = MakeBlock(nullptr, {m_Lights.Light(a)}, {m_Lights.Light(a)}, 0.25f, 0.6f, 1.0f);
    // The one vertex light is both first and last, so both fades could apply. The expected 0.75
    // shows that the cross-fade from pixel lighting wins.
    SetupForwardBaseLights(m_Device, one, m_Context, m_Defaults);
    ExpectConstantVector(Scaled(LightData(a).vertexLight.color, 0.75f), Vec(kShaderVecLightColor0), "single light");
    // Without a main light: direction and colour zero, keywords and matrix left.
    ExpectConstantVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecWorldSpaceLightPos0), "no main direction");
    ExpectConstantVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecForwardLightColor0), "no main colour");
    // Still the keyword of the earlier main light: a block without a main light does not touch the
    // type group.
    EXPECT_EQ(std::vector<int32_t>{kDirectional}, TypeKeywords());

    // No vertex lights: the four-light vectors are not written and the keyword goes off.
    SetVec(kShaderVec4LightPosX0, Vector4f(7, 7, 7, 7));
    const ForwardLightsBlock& none = MakeBlock(nullptr, {}, {}, 1.0f, 1.0f, 1.0f);
    SetupForwardBaseLights(m_Device, none, m_Context, m_Defaults);
    EXPECT_FALSE(m_Context.keywords.IsEnabled(kVertexLightOn));
    ExpectConstantVector(Vector4f(7, 7, 7, 7), Vec(kShaderVec4LightPosX0), "untouched");
}

TEST_F(LightConstantsTest, AdditionalPassLight)
{
    const int32_t point = m_Lights.Add({kLightPoint, 5}, false);
    const int32_t sun = m_Lights.Add({kLightDirectional, 5}, false);
    // The cookie is empty, so the point light falls back on its default texture. The last argument
    // is the fade applied to the colour.
    SetupForwardAddLight(m_Device, LightData(point), m_Context, LightCookieTexture(), m_Defaults, 0.4f);
    const Vector3f p = LightData(point).GetWorldPosition();
    ExpectConstantVector(Vector4f(p.x, p.y, p.z, 1), Vec(kShaderVecWorldSpaceLightPos0), "position");
    EXPECT_EQ(std::vector<int32_t>{kPoint}, TypeKeywords());
    EXPECT_EQ(m_Defaults.point->GetTextureID(), LightTexture());
    ExpectConstantVector(Scaled(LightData(point).vertexLight.color, 0.4f), Vec(kShaderVecForwardLightColor0), "faded colour");
    // The matrix scales by 1 / range, 1/10 for the fixture's lights.
    EXPECT_NEAR(0.1f, WorldToLight().Get(0, 0), 1e-6f);

    SetupForwardAddLight(m_Device, LightData(sun), m_Context, LightCookieTexture(), m_Defaults, 1.0f);
    const Vector3f f = LightData(sun).GetForward();
    // A w of 0 marks a direction and a w of 1 a position. The direction is the negated forward, as
    // shaders expect the way towards the light.
    ExpectConstantVector(Vector4f(-f.x, -f.y, -f.z, 0), Vec(kShaderVecWorldSpaceLightPos0), "direction");
    EXPECT_EQ(std::vector<int32_t>{kDirectional}, TypeKeywords());
}

TEST_F(LightConstantsTest, VertexLightsInViewSpace)
{
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -10));
    m_Device.SetViewMatrix(view);

    // Count 0: colours zero, positions (0, 0, 1, 0), params (0, 0, 1, 0), no type keyword.
    m_Context.keywords.Enable(kPoint);
    // The null pointer shows that no record is read when the count is 0. The point keyword enabled
    // above must still be switched off.
    SetupVertexLights(m_Device, 0, nullptr, m_Context);
    // All eight slots are cleared, so lights left by an earlier call cannot show through.
    for (int32_t i = 0; i < 8; ++i)
    {
        ExpectConstantVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecLightColor0 + i), "colour");
        ExpectConstantVector(Vector4f(0, 0, 1, 0), Vec(kShaderVecLightPositionArray0 + i), "position");
    }
    ExpectConstantVector(Vector4f(0, 0, 1, 0), Vec(kShaderVecVertexLightParams), "params");
    EXPECT_TRUE(TypeKeywords().empty());

    VertexLightData records[3];
    records[0].type = kLightDirectional;
    // For a directional light this field holds the direction it shines in. With w = 0 the view's
    // translation does not act on it, and it comes out negated, pointing towards the light.
    records[0].position = Vector4f(0, 0, 1, 0);
    records[0].color = Vector4f(1, 0, 0, 1);
    records[1].type = kLightPoint;
    records[1].position = Vector4f(1, 2, 3, 1);
    records[1].range = 4.0f;
    records[1].quadAtten = 25.0f / 16.0f;
    // A spot angle of -1 marks a light without a cone. It leads to the neutral attenuation terms
    // (-1, 1) checked below.
    records[1].spotAngle = -1.0f;
    records[2].type = kLightSpot;
    records[2].position = Vector4f(0, 0, 0, 1);
    records[2].spotDirection = Vector4f(0, 0, 1, 0);
    records[2].range = 2.0f;
    records[2].quadAtten = 25.0f / 4.0f;
    records[2].spotAngle = 180.0f;
    // A marker in a slot beyond every count used here, to show that only colour and position are
    // cleared in empty slots.
    SetVec(kShaderVecSpotDirection0 + 5, Vector4f(5, 5, 5, 5));

    struct Case
    {
        int32_t count;
        std::vector<int32_t> keywords;
    };
    // The most demanding type present picks the keyword: any spot light gives kSpot, otherwise any
    // point light gives kPoint, and directional lights alone need none.
    for (const Case& c : {Case{1, {}}, Case{2, {kPoint}}, Case{3, {kSpot}}})
    {
        SetupVertexLights(m_Device, c.count, records, m_Context);
        EXPECT_EQ(c.keywords, TypeKeywords()) << c.count;
        ExpectConstantVector(Vector4f(float(c.count), 0, 1, 0), Vec(kShaderVecVertexLightParams), "params");
    }
    ExpectConstantVector(Vector4f(1, 0, 0, 1), Vec(kShaderVecLightColor0), "colour");
    ExpectConstantVector(Vector4f(0, 0, -1, 0), Vec(kShaderVecLightPositionArray0), "directional: towards the light");
    // The view moves z by -10, so 3 becomes -7.
    ExpectConstantVector(Vector4f(1, 2, -7, 1), Vec(kShaderVecLightPositionArray0 + 1), "point in view space");
    ExpectConstantVector(Vector4f(0, 0, 1, 0), Vec(kShaderVecSpotDirection0 + 1), "no spot direction");
    // The last two components are the quadratic attenuation and the squared range, 4 x 4 = 16.
    ExpectConstantVector(Vector4f(-1, 1, 25.0f / 16.0f, 16.0f), Vec(kShaderVecLightAtten0 + 1), "point attenuation");
    ExpectConstantVector(Vector4f(0, 0, -1, 0), Vec(kShaderVecSpotDirection0 + 2), "spot direction");
    // Cosines of the half and the quarter angle. For 180° they are cos(90°) = 0 and cos(45°) =
    // 0.707, so the cone term 1 / (c2 - c1) is about 1.414.
    const float c1 = std::cos(float(M_PI) / 2.0f), c2 = std::cos(float(M_PI) / 4.0f);
    ExpectConstantVector(Vector4f(c1, 1.0f / (c2 - c1), 25.0f / 4.0f, 4.0f), Vec(kShaderVecLightAtten0 + 2), "spot of 180°");
    // Slots past the count: colour and position cleared, the rest untouched.
    ExpectConstantVector(Vector4f(0, 0, 1, 0), Vec(kShaderVecLightPositionArray0 + 5), "empty position");
    ExpectConstantVector(Vector4f(5, 5, 5, 5), Vec(kShaderVecSpotDirection0 + 5), "empty slot untouched");
}

TEST_F(LightConstantsTest, VertexLitPassTakesEightFadedLights)
{
    std::vector<const ActiveLight*> lights;
    for (int32_t i = 0; i < 9; ++i)
        m_Lights.Add({kLightPoint, float(9 - i)}, false);
    // A loop of its own, run after all lights have been added: an Add may move the entries and
    // leave earlier pointers stale.
    for (int32_t i = 0; i < 9; ++i)
    {
        m_Lights.active.lights[size_t(i)].fadeFactor = 0.5f;
        lights.push_back(m_Lights.Light(i));
    }
    // Nine lights are passed but there are eight slots. The ninth is ignored, and the count in the
    // params says 8.
    SetupVertexLitPassLights(m_Device, 9, lights.data(), m_Context);
    ExpectConstantVector(Vector4f(8, 0, 1, 0), Vec(kShaderVecVertexLightParams), "eight at most");
    const Vector4f& c = LightData(3).vertexLight.color;
    // Only rgb is scaled by the fade. Alpha is set to 1, unlike the forward colour, which is
    // scaled as a whole.
    ExpectConstantVector(Vector4f(c.x * 0.5f, c.y * 0.5f, c.z * 0.5f, 1.0f), Vec(kShaderVecLightColor0 + 3), "rgb × fade, alpha 1");
    EXPECT_EQ(std::vector<int32_t>{kPoint}, TypeKeywords());

    // The call before filled all eight slots, so the black third slot shows that a smaller set
    // clears what is left over.
    SetupVertexLitPassLights(m_Device, 2, lights.data(), m_Context);
    ExpectConstantVector(Vector4f(2, 0, 1, 0), Vec(kShaderVecVertexLightParams), "two");
    ExpectConstantVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecLightColor0 + 2), "the rest cleared");
}

TEST_F(LightConstantsTest, ScissorRectangleAndItsRestore)
{
    struct Case
    {
        Rectf rect;
        Rectf viewport;
        bool relative;
        GfxRectInt expected;
    };
    // The rectangle is a fraction of the viewport. For the first case x = 100 + 0.25 x 800 = 300
    // and y = 50 + 0.25 x 600 = 200. When relative, the viewport's own offset is left out, giving
    // 200 and 150. In the last case the width is 71 - 30 = 41, whereas rounding 0.4 x 101 = 40.4
    // directly would give 40.
    const Case cases[] = {
        {Rectf(0.25f, 0.25f, 0.5f, 0.5f), Rectf(100, 50, 800, 600), false, {300, 200, 400, 300}},
        {Rectf(0.25f, 0.25f, 0.5f, 0.5f), Rectf(100, 50, 800, 600), true, {200, 150, 400, 300}},
        // Each corner rounds on its own: 0.3·101 = 30.3 → 30, 0.7·101 = 70.7 → 71.
        {Rectf(0.3f, 0.0f, 0.4f, 1.0f), Rectf(0, 0, 101, 10), false, {30, 0, 41, 10}},
    };
    for (const Case& c : cases)
    {
        // Switched off before each case, so that the scissor being enabled afterwards is the
        // call's doing.
        m_Device.DisableScissor();
        SetLightScissorRect(c.rect, c.viewport, c.relative, m_Device);
        EXPECT_TRUE(m_Device.IsScissorEnabled());
        const GfxRectInt r = m_Device.GetScissorRect();
        EXPECT_EQ(c.expected.x, r.x);
        EXPECT_EQ(c.expected.y, r.y);
        EXPECT_EQ(c.expected.width, r.width);
        EXPECT_EQ(c.expected.height, r.height);
    }
    // When the scissor was off before, restoring means switching it off, and the rectangle passed
    // along does not turn it on.
    RestoreScissorRect(false, GfxRectInt{1, 2, 3, 4}, m_Device);
    EXPECT_FALSE(m_Device.IsScissorEnabled());
    // When it was on before, both the enabled state and the old rectangle must come back.
    RestoreScissorRect(true, GfxRectInt{1, 2, 3, 4}, m_Device);
    EXPECT_TRUE(m_Device.IsScissorEnabled());
    EXPECT_EQ(3, m_Device.GetScissorRect().width);
}
}
