// The camera's shader globals: its position, view and projection matrices, the reflection
// matrix, the world clip planes and the projection, screen, depth-buffer and orthographic
// parameter vectors.
#include "Runtime/Camera/Cameras/Camera.h"

#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

namespace camerashaderprops
{
// Built-in indices, looked up once the tables exist.
struct Indices
{
    // A value of -1 means the name has not been found yet. The fields index arrays directly, so
    // none may be used before Complete() returns true.
    int32_t cameraPosition = -1;
    int32_t projectionParams = -1;
    int32_t screenParams = -1;
    int32_t zBufferParams = -1;
    int32_t orthoParams = -1;
    int32_t worldToCamera = -1;
    int32_t cameraToWorld = -1;
    int32_t cameraProjection = -1;
    int32_t cameraInvProjection = -1;
    int32_t reflection = -1;

    bool Complete() const
    {
        return cameraPosition >= 0 && projectionParams >= 0 && screenParams >= 0 && zBufferParams >= 0 && orthoParams >= 0 &&
               worldToCamera >= 0 && cameraToWorld >= 0 && cameraProjection >= 0 && cameraInvProjection >= 0 && reflection >= 0;
    }
};

// Looks the ten names up again on each call until all are found, then returns the cached set
// without further lookups. A caller can still get an incomplete set and has to test Complete()
// itself.
const Indices& GetIndices()
{
    static Indices s_Indices;
    if (!s_Indices.Complete())
    {
        s_Indices.cameraPosition = BuiltinShaderParams::FindByName("_WorldSpaceCameraPos");
        s_Indices.projectionParams = BuiltinShaderParams::FindByName("_ProjectionParams");
        s_Indices.screenParams = BuiltinShaderParams::FindByName("_ScreenParams");
        s_Indices.zBufferParams = BuiltinShaderParams::FindByName("_ZBufferParams");
        s_Indices.orthoParams = BuiltinShaderParams::FindByName("vorna_OrthoParams");
        s_Indices.worldToCamera = BuiltinShaderParams::FindMatrixByName("vorna_WorldToCamera");
        s_Indices.cameraToWorld = BuiltinShaderParams::FindMatrixByName("vorna_CameraToWorld");
        s_Indices.cameraProjection = BuiltinShaderParams::FindMatrixByName("vorna_CameraProjection");
        s_Indices.cameraInvProjection = BuiltinShaderParams::FindMatrixByName("vorna_CameraInvProjection");
        // This index comes from the property-name table, not the built-in ones, so it goes with
        // the context's properties and not with the device's matrix array.
        s_Indices.reflection = ShaderPropertyName::Find("_Reflection");
    }
    return s_Indices;
}

Matrix4x4f Inverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    matrix.Invert(inverse);
    return inverse;
}
} // namespace camerashaderprops

void Camera::SetCameraShaderProps(ShaderPassContext& context, const RenderMatrices& matrices)
{
    const camerashaderprops::Indices& at = camerashaderprops::GetIndices();
    if (!at.Complete() || !HasGfxDevice())
        return;
    GfxDevice& device = *CurrentGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Vector3f& position = matrices.position;
    values.vectors[at.cameraPosition] = BuiltinVector4{position.x, position.y, position.z, 0.0f};

    // Scale(1, 1, -1) x world-to-camera: the transform's view without the z flip.
    Matrix4x4f worldToCamera = matrices.worldToCamera;
    // Negates the whole third row, translation included: (0, 0, -1, 5) becomes (0, 0, 1, -5).
    for (int column = 0; column < 4; ++column)
        worldToCamera.Get(2, column) = -worldToCamera.Get(2, column);
    values.matrices[at.worldToCamera] = worldToCamera;
    // Inverts the already flipped matrix, so the two stored matrices undo each other.
    values.matrices[at.cameraToWorld] = camerashaderprops::Inverse(worldToCamera);

    // Rotation only, x Scale(1, -1, 1).
    Matrix4x4f reflection = worldToCamera;
    // Clearing the fourth column drops the camera position. Negating the second column then flips
    // the y of the vector the matrix is applied to, not the y of its result.
    for (int row = 0; row < 3; ++row)
        reflection.Get(row, 3) = 0.0f;
    for (int row = 0; row < 4; ++row)
        reflection.Get(row, 1) = -reflection.Get(row, 1);
    context.properties.SetMatrix(at.reflection, reflection);

    // Works from the matrices set on the device, not from the matrices argument, so the device's
    // view and projection have to be in place before this method runs.
    SetupDeviceViewProjection(device);

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    const float invFar = farPlane != 0.0f ? 1.0f / farPlane : 1.0f;
    values.vectors[at.projectionParams] =
        BuiltinVector4{device.GetProjectionFlipY() ? -1.0f : 1.0f, nearPlane, farPlane, invFar};

    const Rectf rect = GetTargetPixelRect();
    values.vectors[at.screenParams] =
        BuiltinVector4{rect.width, rect.height, 1.0f + 1.0f / rect.width, 1.0f + 1.0f / rect.height};

    // With near 0.5 and far 1000 the ratio is 2000 and the vector is (-1999, 2000, -1.999, 2). For
    // a depth d, x * d + y is 2000 at d = 0 and 1 at d = 1, so its reciprocal runs from near / far
    // to 1.
    const float ratio = nearPlane != 0.0f ? farPlane / nearPlane : farPlane;
    values.vectors[at.zBufferParams] = BuiltinVector4{1.0f - ratio, ratio, (1.0f - ratio) * invFar, ratio * invFar};

    const Matrix4x4f& projection = matrices.projection;
    // The kind of projection is read from the matrix itself: a last row of exactly (0, 0, 0, 1)
    // leaves w at 1 for each point, while a perspective matrix puts a depth term there.
    const bool orthographic = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f &&
                              projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    values.vectors[at.orthoParams] =
        BuiltinVector4{m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f, orthographic ? 1.0f : 0.0f};
    values.matrices[at.cameraProjection] = projection;
    values.matrices[at.cameraInvProjection] = camerashaderprops::Inverse(projection);
}
