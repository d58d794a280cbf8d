// The camera-facing vectors that billboard shaders read: a tangent and normal in the world's
// horizontal plane, the camera position with the view's heading angle, and a keyword that turns
// billboards towards the camera position instead of along the view direction.
#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

enum : int32_t
{
    kShaderVecBillboardNormal = 116,
    kShaderVecBillboardTangent = 117,
    kShaderVecBillboardCameraParams = 118,
};

// The heading angle in [0, 2pi); a view straight down takes the camera's own x axis as tangent.
float ComputeBillboardVectors(const Matrix4x4f& view, Vector3f& tangent, Vector3f& normal);
// -1 before the shader system has started.
int32_t GetBillboardFaceCameraPosKeyword();
// Sets the keyword and the three vectors; returns the angle.
float UpdateBillboardCameraParams(ShaderKeywordSet& keywords, BuiltinShaderParamValues& block, bool faceCameraPosition,
                                  const Matrix4x4f& view, const Vector3f& cameraPosition);

// For views set up inside another camera's render (shadow maps): puts back what was there,
// only when Update ran.
class BillboardParamsScope
{
public:
    BillboardParamsScope(ShaderKeywordSet& keywords, BuiltinShaderParamValues& block);
    ~BillboardParamsScope();
    BillboardParamsScope(const BillboardParamsScope&) = delete;
    BillboardParamsScope& operator=(const BillboardParamsScope&) = delete;

    float Update(bool faceCameraPosition, const Matrix4x4f& view, const Vector3f& cameraPosition);

private:
    ShaderKeywordSet* m_Keywords;
    BuiltinShaderParamValues* m_Block;
    BuiltinVector4 m_Tangent;
    BuiltinVector4 m_Normal;
    BuiltinVector4 m_CameraParams;
    bool m_KeywordWasOn;
    bool m_Modified = false;
};
