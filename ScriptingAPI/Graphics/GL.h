// VornaEngine.GL: immediate-mode drawing for scripts. Between BeginPrimitives and End the
// vertices go to the device with the channels of the last pass a script set; the matrix calls
// change the device's matrices, PushMatrix and PopMatrix save and restore all three.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

namespace VornaEngine
{
class Camera;

class GL : public System::Object
{
    VORNA_CLASS(GL, System::Object)
public:
    static constexpr int32_t kLines = 1;
    static constexpr int32_t kTriangles = 4;
    static constexpr int32_t kTriangleStrip = 5;
    static constexpr int32_t kQuads = 7;

    static void Vertex3(float x, float y, float z);
    static void TexCoord2(float x, float y);
    static void MultiTexCoord2(int32_t unit, float x, float y);
    // Modes other than the four above raise VornaException "Invalid mode for GL.Begin".
    static void BeginPrimitives(int32_t mode);
    static void BeginInternal(int32_t mode);
    static void End();
    // The unit square 0..1 as projection, identity view.
    static void LoadOrtho();
    static void LoadProjectionMatrix(const Matrix4x4& matrix);
    static void LoadIdentity();
    static void PushMatrix();
    static void PopMatrix();
    // The projection as the device uses it (into a render texture when asked).
    static Matrix4x4 GetGPUProjectionMatrix(const Matrix4x4& projection, bool renderIntoTexture);
    // Depth clears clear stencil too; Internal_Clear clears depth to 1.
    static void Internal_Clear(bool clearDepth, bool clearColor, const Color& backgroundColor);
    static void ClearWithDepth(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth);
    static void ClearWithDepthInternal(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth);
    static void ClearWithSkybox(bool clearDepth, Camera* camera);
    static void Flush();
};
}
