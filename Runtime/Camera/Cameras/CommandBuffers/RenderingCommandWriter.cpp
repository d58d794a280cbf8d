#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

void RenderingCommandWriter::Clear()
{
    m_Buffer.m_StreamSize = 0;
    m_Buffer.m_NodeCount = 0;
}

void RenderingCommandWriter::SetName(const char* name)
{
    m_Buffer.m_Name = name != nullptr ? name : "";
}

void RenderingCommandWriter::SetShadowFlag(bool applyToShadows)
{
    m_Buffer.m_ShadowFlag = applyToShadows ? 1 : 0;
}

template <class Payload>
Payload& RenderingCommandWriter::Append(int32_t id, size_t* offset)
{
    const RenderCommandLayout& layout = kRenderCommandLayouts[id];
    const size_t idOffset = AlignStreamOffset(m_Buffer.m_StreamSize, 4);
    const size_t payloadOffset = AlignStreamOffset(idOffset + 4, layout.alignment);
    m_Buffer.Grow(payloadOffset + layout.size - m_Buffer.m_StreamSize);
    std::memcpy(m_Buffer.m_Stream + idOffset, &id, 4);
    if (offset != nullptr)
        *offset = payloadOffset;
    return *reinterpret_cast<Payload*>(m_Buffer.m_Stream + payloadOffset);
}

void RenderingCommandWriter::AppendValues(const void* values, size_t bytes)
{
    uint8_t* destination = bytes != 0 ? m_Buffer.Grow(bytes) : nullptr;
    if (destination != nullptr && values != nullptr)
        std::memcpy(destination, values, bytes);
}

void RenderingCommandWriter::AppendProperties(const ShaderPropertySheet* properties, int32_t& byteCount)
{
    const size_t bytes = properties != nullptr && properties->GetPropertyCount() != 0 ? properties->GetSerializedSize() : 0;
    byteCount = int32_t(bytes);
    if (bytes == 0)
        return;
    m_Buffer.Grow(AlignStreamOffset(m_Buffer.m_StreamSize, 4) - m_Buffer.m_StreamSize);
    properties->WriteToCommandStream(m_Buffer.Grow(bytes));
    m_Buffer.Grow(AlignStreamOffset(m_Buffer.m_StreamSize, 4) - m_Buffer.m_StreamSize);
}

void RenderingCommandWriter::DrawRenderer(int32_t rendererID, int32_t materialID, int32_t subMesh, int32_t pass)
{
    DrawRendererCommand& command = Append<DrawRendererCommand>(kRenderCommandDrawRenderer);
    command.rendererID = rendererID;
    command.materialID = materialID;
    command.subMesh = int16_t(subMesh);
    command.pass = int16_t(pass);
    ++m_Buffer.m_NodeCount;
}

void RenderingCommandWriter::DrawMesh(const Matrix4x4f& matrix, int32_t meshID, int32_t materialID, int32_t subMesh, int32_t pass,
                                      const ShaderPropertySheet* properties)
{
    size_t offset = 0;
    DrawMeshCommand& command = Append<DrawMeshCommand>(kRenderCommandDrawMesh, &offset);
    command.matrix = matrix;
    command.meshID = meshID;
    command.materialID = materialID;
    command.subMesh = int16_t(subMesh);
    command.pass = int16_t(pass);
    int32_t bytes = 0;
    // Growing may move the stream: the count is written through the offset.
    AppendProperties(properties, bytes);
    reinterpret_cast<DrawMeshCommand*>(m_Buffer.m_Stream + offset)->propertyBytes = bytes;
    ++m_Buffer.m_NodeCount;
}

template <class Command>
Command& RenderingCommandWriter::AppendProcedural(int32_t id, const Matrix4x4f& matrix, int32_t materialID, int32_t pass,
                                                  int32_t topology, const ShaderPropertySheet* properties)
{
    size_t offset = 0;
    Command& command = Append<Command>(id, &offset);
    command.matrix = matrix;
    command.materialID = materialID;
    command.pass = pass;
    command.topology = topology;
    int32_t bytes = 0;
    // Growing may move the stream: the command is found again through its offset.
    AppendProperties(properties, bytes);
    Command& moved = *reinterpret_cast<Command*>(m_Buffer.m_Stream + offset);
    moved.propertyBytes = bytes;
    return moved;
}

void RenderingCommandWriter::DrawProcedural(const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology,
                                            int32_t vertexCount, int32_t instanceCount, const ShaderPropertySheet* properties)
{
    auto& command = AppendProcedural<DrawProceduralCommand>(kRenderCommandDrawProcedural, matrix, materialID, pass, topology, properties);
    command.vertexCount = vertexCount;
    command.instanceCount = instanceCount;
}

void RenderingCommandWriter::DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology,
                                                    uint32_t bufferHandle, uint32_t argumentOffset, const ShaderPropertySheet* properties)
{
    auto& command =
        AppendProcedural<DrawProceduralIndirectCommand>(kRenderCommandDrawProceduralIndirect, matrix, materialID, pass, topology, properties);
    command.bufferHandle = bufferHandle;
    command.argumentOffset = argumentOffset;
}

void RenderingCommandWriter::SetRenderTarget(const RenderTargetRef& target, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice)
{
    SetRenderTargetCommand& command = Append<SetRenderTargetCommand>(kRenderCommandSetRenderTarget);
    command.target = target;
    command.mipLevel = mipLevel;
    command.cubeFace = cubeFace;
    command.depthSlice = depthSlice;
}

void RenderingCommandWriter::SetMultipleRenderTargets(int32_t colorCount, const RenderTargetRef* colors, const RenderTargetRef& depth,
                                                      int32_t mipLevel, int32_t cubeFace, int32_t depthSlice)
{
    SetMultipleRenderTargetsCommand& command = Append<SetMultipleRenderTargetsCommand>(kRenderCommandSetMultipleRenderTargets);
    command.colorCount = std::clamp(colorCount, 0, SetMultipleRenderTargetsCommand::kMaxColors);
    for (int32_t i = 0; i < command.colorCount; ++i)
    {
        command.colorIDs[i] = colors[i].instanceID;
        command.colorTypes[i] = colors[i].builtinType;
        command.colorNames[i] = colors[i].nameID;
    }
    command.depthID = depth.instanceID;
    command.depthType = depth.builtinType;
    command.depthName = depth.nameID;
    command.mipLevel = mipLevel;
    command.cubeFace = cubeFace;
    command.depthSlice = depthSlice;
}

void RenderingCommandWriter::Blit(const RenderTargetRef& source, const RenderTargetRef& destination, int32_t materialID, int32_t pass)
{
    BlitCommand& command = Append<BlitCommand>(kRenderCommandBlit);
    command.source = source;
    command.destination = destination;
    command.materialID = materialID;
    command.pass = int16_t(pass);
}

void RenderingCommandWriter::ClearRenderTarget(uint32_t flags, const float color[4], float depth, int32_t stencil)
{
    ClearCommand& command = Append<ClearCommand>(kRenderCommandClear);
    std::memcpy(command.color, color, sizeof(command.color));
    command.flags = flags;
    command.depth = depth;
    command.stencil = stencil;
}

void RenderingCommandWriter::AcquireTemporaryTexture(int32_t nameID, int32_t width, int32_t height, int32_t colorFormat,
                                                     int32_t depthFormat, int32_t filterMode, int32_t readWrite, int32_t antiAliasing)
{
    AcquireTemporaryTextureCommand& command = Append<AcquireTemporaryTextureCommand>(kRenderCommandAcquireTemporaryTexture);
    command.nameID = nameID;
    command.width = width;
    command.height = height;
    command.colorFormat = colorFormat;
    command.depthFormat = depthFormat;
    command.filterMode = filterMode;
    command.readWrite = readWrite;
    command.antiAliasing = antiAliasing;
}

void RenderingCommandWriter::ReleaseTemporaryTexture(int32_t nameID)
{
    Append<ReleaseTemporaryTextureCommand>(kRenderCommandReleaseTemporaryTexture).nameID = nameID;
}

void RenderingCommandWriter::SetGlobalFloat(int32_t nameID, float value)
{
    SetGlobalFloatCommand& command = Append<SetGlobalFloatCommand>(kRenderCommandSetGlobalFloat);
    command.nameID = nameID;
    command.value = value;
}

void RenderingCommandWriter::SetGlobalVector(int32_t nameID, const Vector4f& value)
{
    SetGlobalVectorCommand& command = Append<SetGlobalVectorCommand>(kRenderCommandSetGlobalVector);
    command.nameID = nameID;
    std::memcpy(command.value, &value, sizeof(command.value));
}

void RenderingCommandWriter::SetGlobalMatrix(int32_t nameID, const Matrix4x4f& value)
{
    SetGlobalMatrixCommand& command = Append<SetGlobalMatrixCommand>(kRenderCommandSetGlobalMatrix);
    command.nameID = nameID;
    command.value = value;
}

void RenderingCommandWriter::SetGlobalTexture(int32_t nameID, const RenderTargetRef& texture)
{
    SetGlobalTextureCommand& command = Append<SetGlobalTextureCommand>(kRenderCommandSetGlobalTexture);
    command.nameID = nameID;
    command.texture = texture;
}

void RenderingCommandWriter::SetGlobalFloatArray(int32_t nameID, const float* values, int32_t count)
{
    SetGlobalArrayCommand& command = Append<SetGlobalArrayCommand>(kRenderCommandSetGlobalFloatArray);
    command.nameID = nameID;
    command.count = std::max(count, 0);
    AppendValues(values, size_t(std::max(count, 0)) * sizeof(float));
}

void RenderingCommandWriter::SetGlobalVectorArray(int32_t nameID, const Vector4f* values, int32_t count)
{
    SetGlobalArrayCommand& command = Append<SetGlobalArrayCommand>(kRenderCommandSetGlobalVectorArray);
    command.nameID = nameID;
    command.count = std::max(count, 0);
    AppendValues(values, size_t(std::max(count, 0)) * sizeof(Vector4f));
}

void RenderingCommandWriter::SetGlobalMatrixArray(int32_t nameID, const Matrix4x4f* values, int32_t count)
{
    SetGlobalArrayCommand& command = Append<SetGlobalArrayCommand>(kRenderCommandSetGlobalMatrixArray);
    command.nameID = nameID;
    command.count = std::max(count, 0);
    AppendValues(values, size_t(std::max(count, 0)) * sizeof(Matrix4x4f));
}

void RenderingCommandWriter::SetShadowMapSampling(const RenderTargetRef& shadowMap, int32_t mode)
{
    SetShadowMapSamplingCommand& command = Append<SetShadowMapSamplingCommand>(kRenderCommandSetShadowMapSampling);
    command.shadowMap = shadowMap;
    command.mode = mode;
}

void RenderingCommandWriter::RunPluginCallback(void (*callback)(int32_t), int32_t eventID)
{
    RunPluginCallbackCommand& command = Append<RunPluginCallbackCommand>(kRenderCommandRunPluginCallback);
    command.callback = callback;
    command.eventID = eventID;
}
