/*
 * Derives upright billboard axes and a heading angle from a view matrix and writes them, with the
 * camera position, into the built-in shader values. The facing keyword is created at start-up, and
 * its index stays -1 until then, which turns keyword changes into no-ops. BillboardParamsScope
 * saves the keyword state and the three vectors when constructed and restores them on destruction
 * if Update ran.
 */
#include "Runtime/Camera/Cameras/RendererScene/BillboardParams.h"

#include <cmath>

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
int32_t s_FaceCameraPosKeyword = -1;

void InitBillboardKeyword(void*)
{
    if (ShaderKeywordMap::IsInitialized())
        s_FaceCameraPosKeyword = ShaderKeywordMap::Create("BILLBOARD_FACE_CAMERA_POS");
}

void CleanupBillboardKeyword(void*)
{
    s_FaceCameraPosKeyword = -1;
}

// After the shader system (order 1), which makes the keyword map.
const InitCleanupPairRegistrar s_KeywordLifetime(&InitBillboardKeyword, &CleanupBillboardKeyword, 2);

void SetKeywordBit(ShaderKeywordSet& keywords, bool on)
{
    if (s_FaceCameraPosKeyword < 0)
        return;
    if (on)
        keywords.Enable(s_FaceCameraPosKeyword);
    else
        keywords.Disable(s_FaceCameraPosKeyword);
}
} // namespace

int32_t GetBillboardFaceCameraPosKeyword()
{
    return s_FaceCameraPosKeyword;
}

float ComputeBillboardVectors(const Matrix4x4f& view, Vector3f& tangent, Vector3f& normal)
{
    // The view matrix's third row gives the forward vector used here and its first row the
    // camera's x axis, both in world space.
    const Vector3f forward(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    const Vector3f right(view.Get(0, 0), view.Get(0, 1), view.Get(0, 2));
    // Forward crossed with the world up axis.
    Vector3f t(-forward.z, 0.0f, forward.x);
    // Close to vertical, the horizontal part of forward is too short to normalise reliably.
    const float lengthSquared = t.x * t.x + t.z * t.z;
    if (lengthSquared <= 1e-6f)
        t = right;
    else
        t = t * (1.0f / std::sqrt(lengthSquared));
    // Measured again because the fallback axis may have a vertical part, which the normal leaves
    // out. If nothing horizontal remains, the normal is zero.
    const float normalLength = std::sqrt(t.z * t.z + t.x * t.x);
    normal = normalLength > 0.0f ? Vector3f(t.z / normalLength, 0.0f, -t.x / normalLength) : Vector3f(0.0f, 0.0f, 0.0f);
    tangent = t;
    // Forward (0, 0, 1) gives tangent (-1, 0, 0), normal (0, 0, 1) and angle 1.571. Forward (0, 0,
    // -1) gives -1.571, which wraps to 4.712.
    float angle = std::atan2(-t.x, t.z);
    if (angle < 0.0f)
        angle += 6.2831855f;
    return angle;
}

float UpdateBillboardCameraParams(ShaderKeywordSet& keywords, BuiltinShaderParamValues& block, bool faceCameraPosition,
                                  const Matrix4x4f& view, const Vector3f& cameraPosition)
{
    SetKeywordBit(keywords, faceCameraPosition);
    Vector3f tangent, normal;
    const float angle = ComputeBillboardVectors(view, tangent, normal);
    block.vectors[kShaderVecBillboardTangent] = {tangent.x, tangent.y, tangent.z, 0.0f};
    block.vectors[kShaderVecBillboardNormal] = {normal.x, normal.y, normal.z, 0.0f};
    block.vectors[kShaderVecBillboardCameraParams] = {cameraPosition.x, cameraPosition.y, cameraPosition.z, angle};
    return angle;
}

BillboardParamsScope::BillboardParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParamValues& block)
    : m_Keywords(&keywords), m_Block(&block), m_Tangent(block.vectors[kShaderVecBillboardTangent]),
      m_Normal(block.vectors[kShaderVecBillboardNormal]), m_CameraParams(block.vectors[kShaderVecBillboardCameraParams]),
      m_KeywordWasOn(s_FaceCameraPosKeyword >= 0 && keywords.IsEnabled(s_FaceCameraPosKeyword))
{
}

BillboardParamsScope::~BillboardParamsScope()
{
    if (!m_Modified)
        return;
    // If the keyword doesn't exist, this does nothing and only the vectors are restored.
    SetKeywordBit(*m_Keywords, m_KeywordWasOn);
    m_Block->vectors[kShaderVecBillboardTangent] = m_Tangent;
    m_Block->vectors[kShaderVecBillboardNormal] = m_Normal;
    m_Block->vectors[kShaderVecBillboardCameraParams] = m_CameraParams;
}

float BillboardParamsScope::Update(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& cameraPosition)
{
    m_Modified = true;
    return UpdateBillboardCameraParams(*m_Keywords, *m_Block, faceCameraPosition, view, cameraPosition);
}
