// The GLES device's drawing: programs bound with their parameters, buffers, the draw
// preparation with the per-object matrices, and DrawFromBuffers.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/BuiltinInstanceMatrices.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Desktop GL's switch for the program's point size (ES always uses it).
constexpr GLenum kDrawGLESProgramPointSize = 0x8642;

// Used for the statistics only. Integer division drops incomplete primitives, so 7 indices make 2
// triangles. Strips are clamped because a single index would give -1, and a quad counts as two
// triangles: 10 indices hold 2 quads and give 4.
int32_t DrawGLESPrimitiveCount(int32_t topology, int32_t count)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return count / 3;
        case kPrimitiveTriangleStrip: return std::max(count - 2, 0);
        case kPrimitiveQuads: return (count / 4) * 2;
        case kPrimitiveLines: return count / 2;
        case kPrimitiveLineStrip: return std::max(count - 1, 0);
        case kPrimitivePoints: return count;
        default: return 0;
    }
}
}

bool GfxDeviceGLES::HasProgramAtStage(ShaderStage stage) const
{
    // A combined GLSL program holds its stages in one object, so it is reported under the vertex
    // stage alone.
    return stage == ShaderStage::Vertex && m_BoundProgram != nullptr;
}

void GfxDeviceGLES::BindProgramsOnDeviceThread(const GpuProgramStageBindings& bindings)
{
    // Only the first slot matters, since a combined program covers the other stages too.
    GpuProgram* program = bindings.programs[0];
    if (program == nullptr || !program->IsSupported() || program->GetKind() != GpuProgramKind::CombinedGlsl)
    {
        m_BoundProgram = nullptr;
        // The table pointer must not keep pointing into a program that is no longer bound, so the
        // empty table takes its place.
        m_InstanceMatrixTables[0] = m_EmptyInstanceMatrices;
        return;
    }
    GlslGpuProgramGLES* glsl = static_cast<GlslGpuProgramGLES*>(program);
    // The dirty flags are raised only on a change of program; binding the same one again keeps the
    // matrices it already received.
    if (glsl != m_BoundProgram)
    {
        // Another program: its per-object matrices are all sent again.
        m_State.matrixDirty |= DeviceStateGLES::kMatrixWorldDirty | DeviceStateGLES::kMatrixViewDirty |
                               DeviceStateGLES::kMatrixProjectionDirty;
        m_BoundProgram = glsl;
    }
    m_InstanceMatrixTables[0] = glsl->GetInstanceMatrices();
    // Apply consumes the values in the parameter buffer and returns where the texture section
    // starts. On null, neither textures nor buffers are bound.
    const uint8_t* textures = glsl->Apply(*this, bindings.parameterBuffers[0]);
    if (textures == nullptr)
        return;
    // The buffer section after the textures: (parameter index, compute buffer id) until -1.
    const uint8_t* at = ProgramParameterSet::BindTexture(textures, *this, 0);
    const dynamic_array<ShaderBufferParameter>& buffers = glsl->GetParameters().GetBuffers();
    for (int32_t index = 0;; at += 8)
    {
        // Records are 8 bytes, and memcpy reads them without needing alignment. With two
        // parameters, the records (0, 17), (1, 0), -1 bind buffer 17, skip the second and stop at
        // byte 16. An index past the parameter list ends the walk as well.
        std::memcpy(&index, at, 4);
        if (index < 0 || size_t(index) >= buffers.size())
            break;
        uint32_t id = 0;
        std::memcpy(&id, at + 4, 4);
        const ShaderBufferParameter& parameter = buffers[size_t(index)];
        // Id 0 means no buffer is set; the record is passed over and the walk goes on.
        if (id != 0 && m_Caps.supportsComputeShaders)
            m_Compute.BindComputeBuffer(id, parameter.bindPoint >= 0 ? parameter.bindPoint : kComputeNoBinding,
                                        parameter.value1, parameter.value2, true, false);
    }
}

GpuProgram* GfxDeviceGLES::NewGpuProgram(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs)
{
    if (IsGlslProgramType(type))
    {
        // An unsupported GLSL type gives null without falling back to the base class, which
        // handles only the other program types.
        if (!GetGpuProgramTypeSupport(type, m_Caps).create)
            return nullptr;
        return VORNA_NEW(GlslGpuProgramGLES, kMemShader)(*this, source, outputs);
    }
    return GfxDevice::NewGpuProgram(type, source, outputs);
}

void GfxDeviceGLES::DeleteGpuProgram(GpuProgram* program)
{
    // Draws and UploadBuiltinMatrices dereference the bound program and its matrix table, so both
    // are dropped before the base class deletes it.
    if (program != nullptr && program == m_BoundProgram)
    {
        m_BoundProgram = nullptr;
        m_InstanceMatrixTables[0] = m_EmptyInstanceMatrices;
    }
    GfxDevice::DeleteGpuProgram(program);
}

GfxBuffer* GfxDeviceGLES::NewIndexBuffer()
{
    // The methods below cast each GfxBuffer to DrawBufferGLES without a check, so buffers given to
    // this device have to come from NewIndexBuffer or NewVertexBuffer.
    GfxBuffer* buffer = VORNA_NEW(DrawBufferGLES, kMemGfxDevice)(GfxBufferTarget::Index);
    RegisterBuffer(buffer);
    return buffer;
}

GfxBuffer* GfxDeviceGLES::NewVertexBuffer()
{
    GfxBuffer* buffer = VORNA_NEW(DrawBufferGLES, kMemGfxDevice)(GfxBufferTarget::Vertex);
    RegisterBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::WriteBufferData(GfxBuffer* buffer, GfxBufferMode mode, uint32_t flags, uint32_t size,
                                    const void* data)
{
    if (buffer != nullptr)
        static_cast<DrawBufferGLES*>(buffer)->WriteData(ToBits(mode), flags, size, data);
}

void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    // The caller must test for null before writing, and closes the write with EndBufferWrite on
    // the same buffer.
    return buffer != nullptr ? static_cast<DrawBufferGLES*>(buffer)->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, uint32_t bytes)
{
    if (buffer != nullptr)
        static_cast<DrawBufferGLES*>(buffer)->EndWrite(bytes);
}

void GfxDeviceGLES::FreeBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Unregistered first, so the device never keeps a pointer to a deleted buffer. The memory
    // label matches the one used at creation.
    UnregisterBuffer(buffer);
    VORNA_DELETE(buffer, kMemGfxDevice);
}

VertexDeclaration* GfxDeviceGLES::LookupVertexDeclaration(const VertexChannelLayout& layout)
{
    return m_Declarations.GetVertexDeclaration(layout);
}

// Sends the per-object matrices that the dirty flags call for, either as uniforms or into the CPU
// copy of a constant buffer, which PrepareDraw uploads afterwards.
void GfxDeviceGLES::UploadBuiltinMatrices()
{
    const uint32_t dirty = m_State.matrixDirty;
    // Cleared even when no program is bound. Nothing is lost by that, because binding a program
    // after none raises all three flags again.
    m_State.matrixDirty = 0;
    if (dirty == 0 || m_BoundProgram == nullptr)
        return;
    const BuiltinInstanceMatrixLocation* table = m_BoundProgram->GetInstanceMatrices();
    const Matrix4x4f& world = m_WorldMatrix;
    const Matrix4x4f& worldView = GetWorldViewMatrix();
    const bool worldOrView = (dirty & (DeviceStateGLES::kMatrixWorldDirty | DeviceStateGLES::kMatrixViewDirty)) != 0;
    const bool worldChanged = (dirty & DeviceStateGLES::kMatrixWorldDirty) != 0;
    const ProgramParameterSet& set = m_BoundProgram->GetParameters();
    for (int32_t index = 0; index < kShaderInstanceMatCount; ++index)
    {
        const BuiltinInstanceMatrixLocation& entry = table[index];
        // A negative location means the program does not use this matrix.
        if (entry.location < 0)
            continue;
        // World-view products only when the world or the view changed, world ones with the world.
        const bool changed = index == 0 || ((index == 2 || index == 3) ? worldChanged : worldOrView);
        // With only the projection dirty, both world tests are false and just index 0 is sent. A
        // change of view adds the others except 2 and 3, which wait for a change of the world
        // matrix.
        if (!changed)
            continue;
        const Matrix4x4f value = ComputeBuiltinInstanceMatrix(index, m_BuiltinParamValues.matrices[kShaderMatProj], world, worldView);
        // The location has two meanings: a byte offset inside a constant buffer when value is not
        // 0, and a GL uniform location otherwise.
        if (entry.value != 0)
        {
            // The matrix goes into the CPU copy of the set's constant buffer.
            const size_t i = (size_t)(uint32_t)entry.value;
            if (i < set.GetConstantBuffers().size())
            {
                const ShaderConstantBuffer& buffer = set.GetConstantBuffers()[i];
                const uint32_t slot =
                    m_ConstantBuffers.FindIndex(buffer.nameId, buffer.bindPoint, m_BoundProgram->GetConstantBufferSize(i));
                // A matrix is 16 floats, hence 64 bytes. If no buffer matches the name, bind point
                // and size, the matrix is skipped.
                if (slot != ConstantBufferManagerGLES::kNotFound)
                    m_ConstantBuffers.SetData(slot, (uint32_t)entry.location, value.GetPtr(), 64);
            }
        }
        else if (entry.flag != 0)
            m_Api.glUniform4fv(entry.location, 4, value.GetPtr());
        else
            m_Api.glUniformMatrix4fv(entry.location, 1, GL_FALSE, value.GetPtr());
    }
}

// The order matters: the matrices must be in the CPU copies before the constant buffers are
// applied, or the draw would use those of the previous object. Barriers go last, so whatever the
// steps before have requested is issued ahead of the draw.
void GfxDeviceGLES::PrepareDraw()
{
    GetFramebuffer().Prepare();
    UploadBuiltinMatrices();
    m_ConstantBuffers.Apply();
    if (m_Caps.supportsComputeShaders)
        m_Compute.BindRandomWriteTargets();
    m_State.GetBarriers().IssuePending();
}

GfxDeviceCompute* GfxDeviceGLES::GetCompute()
{
    // Callers have to handle null, which they get until the device is initialised and wherever
    // compute shaders are missing.
    return m_Initialized && m_Caps.supportsComputeShaders ? &m_Compute : nullptr;
}

// Draws ranges that share one declaration, one set of streams and one index buffer; without an
// index buffer the vertices are drawn in order. State is prepared once for the whole call, so it
// cannot differ between ranges.
void GfxDeviceGLES::DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                    const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                    const VertexInputBindings& bindings)
{
    if (declaration == nullptr || rangeCount <= 0)
        return;
    const DeviceCapabilitiesGLES& caps = GLES::GetCapsGLES();
    uint32_t vertexCount = 0;
    // One attribute setup has to serve all ranges, so it gets the largest count: ranges of 30, 120
    // and 60 vertices give 120.
    for (int32_t i = 0; i < rangeCount; ++i)
        vertexCount = std::max(vertexCount, ranges[i].vertexCount);
    // With base vertex support the attributes are set once from vertex 0 and each draw adds its
    // own base. Otherwise the loop moves the attribute start itself.
    if (caps.hasBaseVertex)
        SetupVertexAttributesGLES(*this, bindings, *declaration, streams, 0, streamCount, vertexCount);
    PrepareDraw();

    // Starts at -1 so that the first range sets up its attributes even when its base vertex is 0.
    int64_t lastBaseVertex = -1;
    GfxDeviceStatsCounters& stats = m_Stats.Counters();
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        int32_t baseVertex = (int32_t)range.baseVertex;
        if (!caps.hasBaseVertex)
        {
            // Setup repeats only when the base changes: bases 0, 0 and 400 cause two setups.
            if ((int64_t)range.baseVertex != lastBaseVertex)
            {
                SetupVertexAttributesGLES(*this, bindings, *declaration, streams, baseVertex, streamCount, vertexCount);
                lastBaseVertex = range.baseVertex;
            }
            // The attributes already start at the base vertex, so passing it to the draw as well
            // would add it twice.
            baseVertex = 0;
        }
        // Logged once per device to keep a mismatch from filling the log with each draw; the draw
        // itself still goes ahead.
        if (m_BoundProgram != nullptr && m_BoundProgram->HasGeometryStage() &&
            range.topology != m_BoundProgram->GetGeometryInputTopology() && !m_TopologyMismatchLogged)
        {
            m_TopologyMismatchLogged = true;
            LogMessage("The given primitive topology does not match with the topology expected by the geometry shader",
                       0, __FILE__, __LINE__, kLogModeLog);
        }
        // Switched on for point ranges only and off again after the draw, so it does not carry
        // over to later ranges.
        const bool pointSize = range.topology == kPrimitivePoints && caps.enablePointSizeForPoints;
        if (pointSize)
            m_Api.glEnable(kDrawGLESProgramPointSize);
        const int32_t instances = range.instanceCount > 1 && m_Caps.supportsInstancing ? (int32_t)range.instanceCount : 1;
        if (indexBuffer != nullptr)
        {
            m_Api.BindElementBuffer(static_cast<DrawBufferGLES*>(indexBuffer)->GetName());
            m_Api.DrawElements(range.topology, range.firstIndexByte, (int32_t)range.indexCount, baseVertex, instances);
        }
        else
            m_Api.DrawArrays(range.topology, (int32_t)range.firstVertex, (int32_t)range.vertexCount, instances);
        if (pointSize)
            m_Api.glDisable(kDrawGLESProgramPointSize);

        const int32_t count = indexBuffer != nullptr ? (int32_t)range.indexCount : (int32_t)range.vertexCount;
        const int32_t statInstances = range.instanceCount == 0 ? 1 : (int32_t)range.instanceCount;
        // For example, 36 indices as triangles with 10 instances count as 12 * 10 = 120
        // primitives.
        const int32_t primitives = DrawGLESPrimitiveCount(range.topology, count) * statInstances;
        ++stats.drawCalls;
        stats.drawPrimitives += primitives;
        stats.drawVertices += (int32_t)range.vertexCount * statInstances;
        // However many ranges it has, the call counts as one batch.
        if (i == 0)
            ++stats.batches;
    }

    // Marked after the draws have been issued, since that is the point up to which GL may read
    // them. A draw buffer can be without a data buffer, hence the test.
    if (indexBuffer != nullptr)
        if (DataBufferGLES* data = static_cast<DrawBufferGLES*>(indexBuffer)->GetDataBuffer())
            data->MarkUsed();
    m_ConstantBuffers.MarkUsed();
    for (int32_t s = 0; s < streamCount; ++s)
        if (streams[s].buffer != nullptr)
            if (DataBufferGLES* data = static_cast<DrawBufferGLES*>(streams[s].buffer)->GetDataBuffer())
                data->MarkUsed();
}
