// Appends commands to a command buffer in its stream encoding: one call per command kind, with
// the slots preparation fills left zero, and the node count kept for the draws that need nodes.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"

class ShaderPropertySheet;
struct Vector4f;

class RenderingCommandWriter
{
public:
    explicit RenderingCommandWriter(RenderingCommandBuffer& buffer) : m_Buffer(buffer) {}

    // Drops every command (the name and the shadow flag stay).
    void Clear();
    void SetName(const char* name);
    void SetShadowFlag(bool applyToShadows);

    void DrawRenderer(int32_t rendererID, int32_t materialID, int32_t subMesh, int32_t pass);
    // A null or empty sheet records no per-draw properties.
    void DrawMesh(const Matrix4x4f& matrix, int32_t meshID, int32_t materialID, int32_t subMesh, int32_t pass,
                  const ShaderPropertySheet* properties);
    void DrawProcedural(const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology, int32_t vertexCount,
                        int32_t instanceCount, const ShaderPropertySheet* properties);
    void DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology,
                                uint32_t bufferHandle, uint32_t argumentOffset, const ShaderPropertySheet* properties);
    void SetRenderTarget(const RenderTargetRef& target, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice);
    // More than 8 colour targets are clamped to 8.
    void SetMultipleRenderTargets(int32_t colorCount, const RenderTargetRef* colors, const RenderTargetRef& depth, int32_t mipLevel,
                                  int32_t cubeFace, int32_t depthSlice);
    // Material 0 is the plain copy.
    void Blit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t materialID, int32_t pass);
    void ClearRenderTarget(uint32_t flags, const float color[4], float depth, int32_t stencil);
    void AcquireTemporaryTexture(int32_t nameID, int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat,
                                 int32_t filterMode, int32_t readWrite, int32_t antiAliasing);
    void ReleaseTemporaryTexture(int32_t nameID);
    void SetGlobalFloat(int32_t nameID, float value);
    void SetGlobalVector(int32_t nameID, const Vector4f& value);
    void SetGlobalMatrix(int32_t nameID, const Matrix4x4f& value);
    void SetGlobalTexture(int32_t nameID, const RenderTargetRef& texture);
    void SetGlobalFloatArray(int32_t nameID, const float* values, int32_t count);
    void SetGlobalVectorArray(int32_t nameID, const Vector4f* values, int32_t count);
    void SetGlobalMatrixArray(int32_t nameID, const Matrix4x4f* values, int32_t count);
    void SetShadowMapSampling(const RenderTargetRef& shadowMap, int32_t mode);
    void RunPluginCallback(void (*callback)(int32_t), int32_t eventID);

private:
    // The zeroed payload of a new command of that ID, and its offset in the stream.
    template <class Payload>
    Payload& Append(int32_t id, size_t* offset = nullptr);
    // The fields both procedural draws share, and their per-draw properties.
    template <class Command>
    Command& AppendProcedural(int32_t id, const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology,
                              const ShaderPropertySheet* properties);
    // Values after the payload: properties start on a 4-byte boundary and end padded to one.
    void AppendProperties(const ShaderPropertySheet* properties, int32_t& byteCount);
    void AppendValues(const void* values, size_t bytes);

    RenderingCommandBuffer& m_Buffer;
};

// A reference to an object by instance ID, to a built-in target, or to a named temporary.
inline RenderTargetRef TargetByInstanceID(int32_t instanceID)
{
    return RenderTargetRef{instanceID, kBuiltinTargetNone, -1};
}
inline RenderTargetRef BuiltinTarget(int32_t type)
{
    return RenderTargetRef{0, type, -1};
}
inline RenderTargetRef TemporaryTarget(int32_t nameID)
{
    return RenderTargetRef{0, kBuiltinTargetNone, nameID};
}
