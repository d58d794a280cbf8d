/*
 * Passes immediate-mode drawing, matrix changes and clears from scripts to the engine; no drawing
 * state is kept here. Each routine that reaches the engine owns a static internal call bound to a
 * managed signature string, and the other members only add defaults or forward to one that does.
 * Vertices belong between BeginPrimitives and End, and matrix pushes are matched by pops.
 */
#include "ScriptingAPI/Graphics/GL.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace VornaEngine
{
// Calls without arguments, straight through.
#define GL_PLAIN_CALL(Member)                                                                                         \
    void GL::Member()                                                                                                 \
    {                                                                                                                 \
        static Managed::InternalCall<void()> s_Call("VornaEngine.GL::" #Member "()");                                  \
        s_Call();                                                                                                     \
    }
// #Member supplies the name in the signature, so End binds to "VornaEngine.GL::End()"; a member
// added here needs an engine routine of the same name without parameters.
GL_PLAIN_CALL(End)
GL_PLAIN_CALL(LoadOrtho)
GL_PLAIN_CALL(LoadIdentity)
GL_PLAIN_CALL(PushMatrix)
GL_PLAIN_CALL(PopMatrix)
GL_PLAIN_CALL(Flush)
#undef GL_PLAIN_CALL

void GL::Vertex3(float x, float y, float z)
{
    static Managed::InternalCall<void(float, float, float)> s_Call("VornaEngine.GL::Vertex3(System.Single,System.Single,System.Single)");
    s_Call(x, y, z);
}

void GL::TexCoord2(float x, float y)
{
    static Managed::InternalCall<void(float, float)> s_Call("VornaEngine.GL::TexCoord2(System.Single,System.Single)");
    s_Call(x, y);
}

void GL::MultiTexCoord2(int32_t unit, float x, float y)
{
    static Managed::InternalCall<void(int32_t, float, float)> s_Call(
        "VornaEngine.GL::MultiTexCoord2(System.Int32,System.Single,System.Single)");
    s_Call(unit, x, y);
}

void GL::BeginPrimitives(int32_t mode)
{
    // The mode goes on unchanged; nothing on this side compares it with the four constants.
    BeginInternal(mode);
}

void GL::BeginInternal(int32_t mode)
{
    static Managed::InternalCall<void(int32_t)> s_Call("VornaEngine.GL::BeginInternal(System.Int32)");
    s_Call(mode);
}

void GL::LoadProjectionMatrix(const Matrix4x4& matrix)
{
    // The bound name carries the INTERNAL_CALL_ prefix, unlike the member's, and takes the matrix
    // by reference.
    static Managed::InternalCall<void(Matrix4x4*)> s_Call("VornaEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(VornaEngine.Matrix4x4&)");
    // The call wants a non-const pointer; a local copy provides one without casting away const and
    // keeps the caller's matrix out of the engine's reach.
    Matrix4x4 copy = matrix;
    s_Call(&copy);
}

Matrix4x4 GL::GetGPUProjectionMatrix(const Matrix4x4& projection, bool renderIntoTexture)
{
    static Managed::InternalCall<void(Matrix4x4*, bool, Matrix4x4*)> s_Call(
        "VornaEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix(VornaEngine.Matrix4x4&,System.Boolean,VornaEngine.Matrix4x4&)");
    // The signature's last Matrix4x4& is the result slot; CallForRecord takes the other arguments
    // and gives the filled record back by value.
    return CallForRecord<Matrix4x4>(s_Call, projection, renderIntoTexture);
}

void GL::Internal_Clear(bool clearDepth, bool clearColor, const Color& backgroundColor)
{
    // Depth 1 is the far end of the conventional 0 to 1 range, so later geometry in range can pass
    // a less-than depth test.
    ClearWithDepth(clearDepth, clearColor, backgroundColor, 1.0f);
}

void GL::ClearWithDepth(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth)
{
    // The engine routine is named after Internal_Clear although the call lives here:
    // Internal_Clear and ClearWithDepthInternal both end in this one binding.
    static Managed::InternalCall<void(bool, bool, Color*, float)> s_Call(
        "VornaEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,VornaEngine.Color&,System.Single)");
    Color copy = backgroundColor;
    s_Call(clearDepth, clearColor, &copy, depth);
}

void GL::ClearWithDepthInternal(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth)
{
    // Same arguments, same order: a second managed name for ClearWithDepth.
    ClearWithDepth(clearDepth, clearColor, backgroundColor, depth);
}

void GL::ClearWithSkybox(bool clearDepth, Camera* camera)
{
    static Managed::InternalCall<void(bool, Camera*)> s_Call("VornaEngine.GL::ClearWithSkybox(System.Boolean,VornaEngine.Camera)");
    s_Call(clearDepth, camera);
}
}

VORNA_CLASS_BEGIN(VornaEngine::GL, "VornaEngine", "GL", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(Vertex3);
    VORNA_METHOD(TexCoord2);
    VORNA_METHOD(MultiTexCoord2);
    VORNA_METHOD(BeginPrimitives);
    VORNA_METHOD(BeginInternal);
    VORNA_METHOD(End);
    VORNA_METHOD(LoadOrtho);
    VORNA_METHOD(LoadProjectionMatrix);
    VORNA_METHOD(LoadIdentity);
    VORNA_METHOD(PushMatrix);
    VORNA_METHOD(PopMatrix);
    VORNA_METHOD(GetGPUProjectionMatrix);
    VORNA_METHOD(Internal_Clear);
    VORNA_METHOD(ClearWithDepth);
    VORNA_METHOD(ClearWithDepthInternal);
    VORNA_METHOD(ClearWithSkybox);
    VORNA_METHOD(Flush);
VORNA_CLASS_END
