/*
 * Translates lights into the builtin shader vectors, the world-to-light matrix, the light texture
 * and the light keywords. The forward base and add paths share the helpers for colour, keywords
 * and matrix, while the vertex-lit path fills its own arrays of eight lights in view space. Values
 * go straight into the device's parameter block, so they stay until something overwrites them, and
 * unused slots are therefore blacked out. The scissor helpers at the end turn a light's relative
 * rectangle into whole pixels.
 */
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/ForwardLightBlock.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

namespace lightshaderconstants
{
// The first five values are keyword indices and must stay consecutive, because
// ClearLightTypeKeywords walks from the first to the last. The final two are array sizes and not
// keywords.
enum : int32_t
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordDirectionalCookie = 2,
    kKeywordPoint = 3,
    kKeywordPointCookie = 4,
    kKeywordVertexLightOn = 21,
    kForwardVertexLights = 4,
    kVertexLitLights = 8,
};

ShaderPropertyName s_LightTexture0("_LightTexture0");

void ClearLightTypeKeywords(ShaderPassContext& context)
{
    for (int32_t keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
        context.keywords.Disable(keyword);
}

void BindLightTexture(ShaderPassContext& context, TextureID texture, int32_t dimension)
{
    context.properties.SetTextureId(s_LightTexture0.id, texture, dimension);
}

void BindDefaultTexture(ShaderPassContext& context, const Texture* texture)
{
    // With no default texture the earlier binding stays as it is.
    if (texture != nullptr)
        BindLightTexture(context, texture->GetTextureID(), texture->GetDimension());
}
}

void SetBuiltinVector(GfxDevice& device, int32_t index, float x, float y, float z, float w)
{
    device.GetBuiltinParamValues().vectors[index] = BuiltinVector4{x, y, z, w};
}

void SetBuiltinVector(GfxDevice& device, int32_t index, const Vector4f& value)
{
    SetBuiltinVector(device, index, value.x, value.y, value.z, value.w);
}

void SetupLightColorAndTexture(GfxDevice& device, const SharedLightData& light, ShaderPassContext& context,
                               const LightCookieTexture& cookie, const ForwardLightDefaultTextures& defaults, float factor)
{
    using namespace lightshaderconstants;
    const Vector4f& color = light.vertexLight.color;
    // The factor scales all four components, alpha included, so a fade of 0.5 halves w as well.
    SetBuiltinVector(device, kShaderVecForwardLightColor0, color.x * factor, color.y * factor, color.z * factor, color.w * factor);
    const bool hasCookie = cookie.textureID != 0;
    // Spot and point lights always want a texture, so a missing cookie falls back on a default. A
    // directional light without a cookie binds nothing, and its keyword variant differs from the
    // cookie one.
    switch (light.m_Type)
    {
        case kLightSpot:
        case kLightPoint:
            if (hasCookie)
                BindLightTexture(context, cookie.textureID, cookie.dimension);
            else
                BindDefaultTexture(context, light.m_Type == kLightSpot ? defaults.spot : defaults.point);
            break;
        case kLightDirectional:
            if (hasCookie)
                BindLightTexture(context, cookie.textureID, cookie.dimension);
            break;
        default: break;
    }
}

void SetLightTypeKeywords(const SharedLightData& light, ShaderPassContext& context)
{
    using namespace lightshaderconstants;
    // Type keywords exclude each other; clearing them first keeps the previous light's variant
    // from staying on.
    ClearLightTypeKeywords(context);
    switch (light.m_Type)
    {
        case kLightPoint: context.keywords.Enable(light.hasCookie ? kKeywordPointCookie : kKeywordPoint); break;
        case kLightDirectional: context.keywords.Enable(light.hasCookie ? kKeywordDirectionalCookie : kKeywordDirectional); break;
        // Spots have a single keyword with or without a cookie, which is why a spot without one
        // gets the default texture.
        case kLightSpot: context.keywords.Enable(kKeywordSpot); break;
        default: break;
    }
}

// Writes the matrix in place, applying the rightmost factor first: world to light space, then the
// scaling for the light's type. Range, cookie size and spot cotangent are divisors and must not be
// zero.
void CalculateWorldToLightMatrix(GfxDevice& device, const SharedLightData& light)
{
    Matrix4x4f& out = device.GetBuiltinParamValues().matrices[kShaderMatWorldToLight];
    switch (light.m_Type)
    {
        case kLightPoint:
        {
            // Scales the range to one: with a range of 10, a point 5 units away ends up at length
            // 0.5.
            const float inverseRange = 1.0f / light.m_Range;
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            out = scale.Multiply(light.worldToLight);
            break;
        }
        case kLightDirectional:
        {
            // Without a cookie the matrix keeps its old contents.
            if (!light.hasCookie)
                break;
            // Maps one cookie tile onto 0 to 1, centred on the light: with a size of 10, a
            // light-space x of -5 gives 0, x of 0 gives 0.5 and x of 5 gives 1. The depth axis is
            // flattened to zero.
            const float inverseSize = 1.0f / light.m_CookieSize;
            Matrix4x4f matrix;
            matrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
            out = matrix.Multiply(scale).Multiply(light.worldToLight);
            break;
        }
        case kLightSpot:
        {
            // w' = 2·tan(angle / 2)·z: the cookie projects over the cone.
            Matrix4x4f projection;
            // A 90 degree cone has a cotangent of 1, so w is twice the scaled z. With a range of
            // 10, light-space z of 5 scales to 0.5 and w becomes 1; the cone's edge at x of 5 also
            // scales to 0.5 and stays 0.5 after the division.
            projection.Get(3, 2) = 2.0f / light.spotCotangent;
            // Removes the constant part of w, so the divisor depends on depth alone.
            projection.Get(3, 3) = 0.0f;
            const float inverseRange = 1.0f / light.m_Range;
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            out = projection.Multiply(scale).Multiply(light.worldToLight);
            break;
        }
        default: break;
    }
}

void SetupForwardBaseLights(GfxDevice& device, const ForwardLightsBlock& block, ShaderPassContext& context,
                            const ForwardLightDefaultTextures& defaults)
{
    using namespace lightshaderconstants;
    // A block may list more vertex lights than there are slots; those past the fourth are left out
    // here.
    const int32_t vertexCount = std::min<int32_t>(block.vertexLightCount, kForwardVertexLights);
    if (vertexCount > 0)
    {
        float positions[3][kForwardVertexLights] = {};
        // Slots without a light keep an attenuation of 1 and a position of zero. Their black
        // colour is what makes them add nothing.
        float attenuations[kForwardVertexLights] = {1.0f, 1.0f, 1.0f, 1.0f};
        const ActiveLight* const* vertexLights = block.GetVertexLights();
        for (int32_t i = 0; i < kForwardVertexLights; ++i)
        {
            if (i >= vertexCount)
            {
                SetBuiltinVector(device, kShaderVecLightColor0 + i, 0.0f, 0.0f, 0.0f, 0.0f);
                continue;
            }
            const SharedLightData& light = *vertexLights[i]->light;
            const Vector3f position = light.GetWorldPosition();
            positions[0][i] = position.x;
            positions[1][i] = position.y;
            positions[2][i] = position.z;
            const float range = light.GetEffectiveRange();
            // Makes the squared distance times this value equal 25 at the edge of any light's
            // range: a range of 10 gives 0.25, and 100 times 0.25 is 25.
            attenuations[i] = 25.0f / (range * range);
            float factor = 1.0f;
            // While the last additive light fades out, the first vertex light takes up the
            // remainder: a fade of 0.75 gives it 0.25. Otherwise the last vertex light gets its
            // own fade. With a single light in both roles, the first rule wins.
            if (i == 0 && block.lastAddLightFade != 1.0f)
                factor = 1.0f - block.lastAddLightFade;
            else if (i == vertexCount - 1)
                factor = block.lastVertexLightFade;
            const Vector4f& color = light.vertexLight.color;
            SetBuiltinVector(device, kShaderVecLightColor0 + i, color.x * factor, color.y * factor, color.z * factor, color.w * factor);
        }
        // Each vector holds one coordinate of all four lights, so a shader can work on the four at
        // once.
        for (int32_t axis = 0; axis < 3; ++axis)
            SetBuiltinVector(device, kShaderVec4LightPosX0 + axis, positions[axis][0], positions[axis][1], positions[axis][2],
                      positions[axis][3]);
        SetBuiltinVector(device, kShaderVec4LightAtten0, attenuations[0], attenuations[1], attenuations[2], attenuations[3]);
        context.keywords.Enable(kKeywordVertexLightOn);
    }
    else
        context.keywords.Disable(kKeywordVertexLightOn);

    if (block.mainLight != nullptr)
    {
        const SharedLightData& light = *block.mainLight->light;
        const Vector3f forward = light.GetForward();
        // A w of zero marks a direction, pointing from the surface back towards the light;
        // positions use a w of one.
        SetBuiltinVector(device, kShaderVecWorldSpaceLightPos0, -forward.x, -forward.y, -forward.z, 0.0f);
        CalculateWorldToLightMatrix(device, light);
        SetLightTypeKeywords(light, context);
        // The occlusion goes in as the colour factor and so dims the main light as a whole.
        SetupLightColorAndTexture(device, light, context, block.mainLight->cookieTexture, defaults, block.mainLightOcclusion);
    }
    else
    {
        // Without a main light the black colour keeps whatever the base pass draws from receiving
        // direct light.
        SetBuiltinVector(device, kShaderVecWorldSpaceLightPos0, 0.0f, 0.0f, 0.0f, 0.0f);
        SetBuiltinVector(device, kShaderVecForwardLightColor0, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Sets up one additive light; the fade scales its colour. Each call replaces the previous light's
// position, matrix, keywords and colour, so it must come before that light's draws.
void SetupForwardAddLight(GfxDevice& device, const SharedLightData& light, ShaderPassContext& context,
                          const LightCookieTexture& cookie, const ForwardLightDefaultTextures& defaults, float fade)
{
    using namespace lightshaderconstants;
    if (light.m_Type == kLightDirectional)
    {
        const Vector3f forward = light.GetForward();
        SetBuiltinVector(device, kShaderVecWorldSpaceLightPos0, -forward.x, -forward.y, -forward.z, 0.0f);
    }
    else
    {
        const Vector3f position = light.GetWorldPosition();
        SetBuiltinVector(device, kShaderVecWorldSpaceLightPos0, position.x, position.y, position.z, 1.0f);
    }
    CalculateWorldToLightMatrix(device, light);
    SetLightTypeKeywords(light, context);
    SetupLightColorAndTexture(device, light, context, cookie, defaults, fade);
}

// Fills the eight vertex-light slots from records in world space. Positions and directions are
// converted with the device's current view matrix, so that must be set first and the call repeated
// when it changes.
void SetupVertexLights(GfxDevice& device, int32_t count, const VertexLightData* records, ShaderPassContext& context)
{
    using namespace lightshaderconstants;
    count = std::clamp<int32_t>(count, 0, kVertexLitLights);
    const Matrix4x4f& view = device.GetViewMatrix();
    bool hasPositional = false;
    bool hasSpot = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const VertexLightData& record = records[i];
        SetBuiltinVector(device, kShaderVecLightColor0 + i, record.color);
        const Vector3f position(record.position.x, record.position.y, record.position.z);
        if (record.type == kLightDirectional)
        {
            // For a directional record the position field holds a direction, so it is only rotated
            // and the view translation does not affect it.
            const Vector3f direction = view.MultiplyVector3(position);
            SetBuiltinVector(device, kShaderVecLightPositionArray0 + i, -direction.x, -direction.y, -direction.z, 0.0f);
        }
        else
        {
            const Vector3f viewPosition = view.MultiplyPoint3(position);
            SetBuiltinVector(device, kShaderVecLightPositionArray0 + i, viewPosition.x, viewPosition.y, viewPosition.z, 1.0f);
            hasPositional = true;
        }
        const float sqrRange = record.range * record.range;
        // A positive angle is what marks a spot here; the record's type is not looked at.
        if (record.spotAngle > 0.0f)
        {
            const Vector3f spot = view.MultiplyVector3(Vector3f(record.spotDirection.x, record.spotDirection.y, record.spotDirection.z));
            SetBuiltinVector(device, kShaderVecSpotDirection0 + i, -spot.x, -spot.y, -spot.z, 0.0f);
            // Degrees to radians. A 60 degree spot has its outer edge at 30 degrees from the axis,
            // cosine 0.866, and its inner one at 15 degrees, cosine 0.966. The difference is about
            // 0.1, so the stored scale is about 10, which turns the cosine range between the edges
            // into 0 to 1.
            const float radians = record.spotAngle / 360.0f * 2.0f * float(M_PI);
            const float outer = std::cos(radians * 0.5f);
            const float inner = std::cos(radians * 0.25f);
            const float difference = inner - outer;
            // For a very narrow cone both cosines can round to the same number; the scale is then
            // 1 and the division is avoided.
            SetBuiltinVector(device, kShaderVecLightAtten0 + i, outer, difference != 0.0f ? 1.0f / difference : 1.0f, record.quadAtten,
                      sqrRange);
            hasSpot = true;
        }
        else
        {
            SetBuiltinVector(device, kShaderVecSpotDirection0 + i, 0.0f, 0.0f, 1.0f, 0.0f);
            // No cosine is below -1, so with this threshold no direction lies outside the cone.
            SetBuiltinVector(device, kShaderVecLightAtten0 + i, -1.0f, 1.0f, record.quadAtten, sqrRange);
        }
    }
    // The arrays keep their values between calls, so slots past the count must be blacked out or
    // lights of an earlier object would still shine.
    for (int32_t i = count; i < kVertexLitLights; ++i)
    {
        SetBuiltinVector(device, kShaderVecLightColor0 + i, 0.0f, 0.0f, 0.0f, 0.0f);
        SetBuiltinVector(device, kShaderVecLightPositionArray0 + i, 0.0f, 0.0f, 1.0f, 0.0f);
    }
    SetBuiltinVector(device, kShaderVecVertexLightParams, float(count), 0.0f, 1.0f, 0.0f);
    ClearLightTypeKeywords(context);
    // One spot is enough to choose the spot variant, even with point lights present. With
    // directional lights only, or none, all type keywords stay off.
    if (hasSpot)
        context.keywords.Enable(kKeywordSpot);
    else if (hasPositional)
        context.keywords.Enable(kKeywordPoint);
}

// Works on copies of the lights' records, so the fade does not change the shared light data. The
// clamped count protects the local array, and entries past it are never read.
void SetupVertexLitPassLights(GfxDevice& device, int32_t count, const ActiveLight* const* lights, ShaderPassContext& context)
{
    using namespace lightshaderconstants;
    VertexLightData records[kVertexLitLights];
    const int32_t used = std::clamp<int32_t>(count, 0, kVertexLitLights);
    for (int32_t i = 0; i < used; ++i)
    {
        records[i] = lights[i]->light->vertexLight;
        const float fade = lights[i]->fadeFactor;
        // The fade scales the colour only; alpha is set to 1 whatever the light had.
        records[i].color = Vector4f(records[i].color.x * fade, records[i].color.y * fade, records[i].color.z * fade, 1.0f);
    }
    SetupVertexLights(device, used, records, context);
}

// Takes a rectangle in fractions of the viewport. The result starts at the viewport's own corner
// when viewportRelative is set, and otherwise has the viewport's offset added.
GfxRectInt LightScissorPixels(const Rectf& rect, const Rectf& viewport, bool viewportRelative)
{
    float x = rect.x * viewport.width;
    float y = rect.y * viewport.height;
    if (!viewportRelative)
    {
        x += viewport.x;
        y += viewport.y;
    }
    // Adding a half and flooring rounds to the nearest pixel for negative values too, where a
    // plain cast would cut towards zero: -1.2 becomes -1.
    const int32_t left = int32_t(std::floor(x + 0.5f));
    const int32_t bottom = int32_t(std::floor(y + 0.5f));
    // Rounds the far edges and takes the size from them, so neighbouring rectangles meet. In a
    // viewport 101 wide, x 0.25 and width 0.25 give left 25 and right 51, and a rectangle starting
    // at 0.5 begins at 51 as well. Rounding the width alone would give 25 and leave a gap.
    const int32_t right = int32_t(std::floor(x + rect.width * viewport.width + 0.5f));
    const int32_t top = int32_t(std::floor(y + rect.height * viewport.height + 0.5f));
    return GfxRectInt{left, bottom, right - left, top - bottom};
}

void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool viewportRelative, GfxDevice& device)
{
    device.SetScissorRect(LightScissorPixels(rect, viewport, viewportRelative));
}

// Undoes SetLightScissorRect from the state the caller saved beforehand; the saved rectangle is
// used only if the scissor was on.
void RestoreScissorRect(bool wasEnabled, const GfxRectInt& saved, GfxDevice& device)
{
    if (wasEnabled)
        device.SetScissorRect(saved);
    else
        device.DisableScissor();
}
