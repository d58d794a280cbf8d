// Preparation, execution, shadow execution and release of a command buffer, command by command.
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/TexturePropertySetters.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr uint32_t kInvalidCommandLogMode = 256;
constexpr uint32_t kLookupLogMode = 512;
// One past the last command ID (19), so a report that names it as the previous command means the
// very first command failed.
constexpr int32_t kPreviousCommandAtStart = kRenderCommandTypeCount;

// This and the two lookups below treat instance ID 0 as "no object" and return null without a
// lookup.
Texture* TextureOf(int32_t instanceID)
{
    return instanceID != 0 ? PPtr<Texture>(instanceID).Get() : nullptr;
}

RenderTexture* RenderTextureOf(int32_t instanceID)
{
    return instanceID != 0 ? PPtr<RenderTexture>(instanceID).Get() : nullptr;
}

Material* MaterialOf(int32_t instanceID)
{
    return instanceID != 0 ? PPtr<Material>(instanceID).Get() : nullptr;
}

// No cleanup, no material records: nothing of the node runs or is released.
void MakeInert(RenderNode& node)
{
    node.cleanup = nullptr;
    node.materials = nullptr;
    node.materialCount = 0;
    // ExecuteDrawNode tests this pointer before it calls it, so a cleared node draws nothing.
    node.draw = nullptr;
}

// The passes of the shader's active sub-shader a command draws: pass -1 is all of them; an
// out-of-range pass reports once and draws none.
bool PassRange(const Shader* shader, int32_t pass, const char* command, Lumisyn::SubShader*& subShader, int32_t& first, int32_t& end)
{
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // Without a shader or runtime shader the pass count is 0: pass -1 then succeeds with an empty
    // range, while an explicit pass is reported.
    subShader = runtime != nullptr ? &runtime->GetActiveSubShader() : nullptr;
    const int32_t count = subShader != nullptr ? subShader->GetPassCount() : 0;
    if (pass == -1)
    {
        first = 0;
        end = count;
        return true;
    }
    // With 3 passes, -1 gives the range 0 to 3, pass 2 gives 2 to 3, and pass 3 is rejected. The
    // end is exclusive.
    if (pass < 0 || pass >= count)
    {
        LogMessageOnce(FormatString("RenderingCommandBuffer: invalid pass index %i in %s", pass, command), kInvalidCommandLogMode, 0);
        return false;
    }
    first = pass;
    end = pass + 1;
    return true;
}

// What execution puts back at its end.
struct SavedDeviceState
{
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
    // Says how many entries of the two arrays below are filled; it is capped at their length when
    // the state is saved.
    int32_t colorCount = 0;
    RenderSurfaceBase* colors[RenderTexture::kMaxActiveColorSurfaces] = {};
    RenderTexture* textures[RenderTexture::kMaxActiveColorSurfaces] = {};
    RenderSurfaceBase* depth = nullptr;
    int32_t cubeFace = -1;
};
} // namespace

// The run of one buffer over its stream, with the state every command kind shares.
struct CommandBufferRun
{
    // Both references are borrowed for the length of one call; each run is a local of the
    // RenderingCommandBuffer method that starts it.
    RenderingCommandBuffer& buffer;
    ShaderPassContext& context;
    // Null in a shadow run, which therefore must not reach the draw commands.
    RenderNodeQueue* queue;
    // Set by the commands that bind other targets; Execute rebinds the saved ones only when it is
    // true.
    bool targetsChanged = false;
    // The shadow map whose sampling was changed and the filter mode to give back to it; null when
    // no such command took effect.
    RenderTexture* shadowMap = nullptr;
    int32_t shadowMapFilter = 0;

    void ReportInvalid(int32_t id, int32_t previous) const
    {
        // Used for unknown IDs, for records that run past the stream's end and for draws beyond
        // the reserved nodes, so the ID printed can be a known one. It is -1 when the stream ended
        // inside the ID.
        LogMessageOnce(FormatString("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", id, previous,
                                    buffer.m_Name.c_str()),
                       kInvalidCommandLogMode, 0);
    }

    // The three cases of a reference: the active target, a built-in texture, a named temporary;
    // `texture` comes in as what the instance ID resolved to.
    bool LookupRenderTarget(int32_t type, int32_t nameID, const char* label, Texture*& texture) const
    {
        // Asked at the moment of the call, so the answer depends on which target commands have
        // already run.
        if (type == kBuiltinTargetActive)
        {
            texture = RenderTexture::GetActive(0);
            return true;
        }
        if (type > kBuiltinTargetActive && type < kBuiltinTargetCount)
        {
            texture = buffer.m_BuiltinTextures[type];
            // A null camera target stands for the back buffer and is a valid result. For types 3
            // to 15 null means that nothing was published, which is reported.
            if (type == kBuiltinTargetCameraTarget || texture != nullptr)
                return true;
            LogMessageOnce(FormatString("CommandBuffer: built-in render texture type %i not found while executing %s (%s)", type,
                                        buffer.m_Name.c_str(), label),
                           kLookupLogMode, 0);
            return false;
        }
        // Type 0, and any type outside 1 to 15, ends up here. Without a name the caller's texture
        // stays as it came in, and even null counts as success.
        if (nameID == -1)
            return true;
        texture = nullptr;
        // The first entry with this name decides, even when its texture is null; a later entry of
        // the same name is not looked at.
        for (const CommandBufferTemporary& temporary : buffer.m_Temporaries)
        {
            if (temporary.nameID != nameID)
                continue;
            texture = temporary.texture;
            break;
        }
        if (texture != nullptr)
            return true;
        LogMessageOnce(FormatString("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                                    ShaderPropertyName::GetName(nameID), buffer.m_Name.c_str(), label),
                       kLookupLogMode, 0);
        return false;
    }

    bool LookupRenderTexture(int32_t type, int32_t nameID, const char* label, RenderTexture*& texture) const
    {
        Texture* found = texture;
        const bool ok = LookupRenderTarget(type, nameID, label, found);
        // The class check makes the downcast valid. A texture of another class becomes null while
        // the result stays true, so callers must be ready for success with a null texture.
        texture = found != nullptr && found->IsDerivedFromClassID(RenderTexture::kClassID) ? static_cast<RenderTexture*>(found) : nullptr;
        return ok;
    }

    void ResolveMaterial(int32_t materialID, Shader*& shader, SharedMaterialData*& data)
    {
        // The slots lie in the stream and still hold the pointers of the previous run, whose
        // references may have been released since. Clearing them first means a missing material
        // leaves null.
        shader = nullptr;
        data = nullptr;
        Material* material = MaterialOf(materialID);
        if (material == nullptr)
            return;
        // A material without a shader is drawn with the error shader, so the shader slot does not
        // stay null on that account.
        shader = material->GetShader() != nullptr ? material->GetShader() : GetErrorShader();
        // The retained reference goes on the buffer's list, and ReleaseTemporaries drops it after
        // the render. Null is kept off the list because that loop dereferences every entry.
        data = material->RetainSharedData();
        if (data != nullptr)
            buffer.m_RetainedMaterials.push_back(data);
    }

    void PrepareDrawRenderer(DrawRendererCommand& command, uint32_t cursor, PagedLinearAllocator& allocator)
    {
        RenderNode* nodes = queue->GetNodes();
        // Cleared before any lookup, so a renderer or material that has gone since the last run
        // leaves a command that ExecuteDrawNode skips.
        command.nodeIndex = -1;
        command.shader = nullptr;
        command.materialData = nullptr;
        Renderer* renderer = command.rendererID != 0 ? PPtr<Renderer>(command.rendererID).Get() : nullptr;
        // The material is checked before it is resolved, so nothing is retained for a draw that
        // cannot happen.
        if (renderer != nullptr && MaterialOf(command.materialID) != nullptr)
        {
            ResolveMaterial(command.materialID, command.shader, command.materialData);
            BaseRenderer& base = *renderer;
            base.InvokeRendererTypeCallbacks();
            // The cursor names the reserved slot this draw may use; the allocator comes from the
            // same queue as the node.
            const RenderNodeWriteRequest request{&base, 0.0f, cursor, &allocator};
            command.nodeIndex = base.WriteRenderNode(nodes, request);
        }
        // The slot was reserved up front and stays in the queue, so it must not be left with
        // pointers that something would run or release.
        if (command.nodeIndex == -1)
            MakeInert(nodes[cursor]);
    }

    void PrepareDrawMesh(DrawMeshCommand& command, uint32_t cursor, PagedLinearAllocator& allocator)
    {
        RenderNode& node = queue->GetNodes()[cursor];
        // Assumes success; the failure path at the end puts -1 back.
        command.nodeIndex = int32_t(cursor);
        command.shader = nullptr;
        command.materialData = nullptr;
        Mesh* mesh = command.meshID != 0 ? PPtr<Mesh>(command.meshID).Get() : nullptr;
        const auto writeMesh = GetCameraServices().writeMeshCommandNode;
        if (mesh != nullptr && MaterialOf(command.materialID) != nullptr && writeMesh != nullptr)
        {
            ResolveMaterial(command.materialID, command.shader, command.materialData);
            // Replaces only the renderer type bits and keeps the node's other flags.
            node.SetFlags((node.GetFlags() & ~uint32_t(kRendererTypeMask)) | kRendererTypeMesh);
            // The node carries no materials of its own: the draw uses the snapshot and shader kept
            // in the command.
            node.materialCount = 0;
            node.materials = nullptr;
            node.localToWorld = command.matrix;
            node.transformType = 1;
            // On false, control falls through to the inert path. The material retained above is
            // already on the list, so it is still released.
            if (writeMesh(node, *mesh, allocator))
                return;
        }
        command.nodeIndex = -1;
        MakeInert(node);
    }

    void PrepareBlit(BlitCommand& command)
    {
        Material* material = MaterialOf(command.materialID);
        Texture* source = TextureOf(command.source.instanceID);
        // A source that is the active target is left for execution, because earlier commands in
        // the stream may change which target is active. A named source is found only if its
        // acquire command came earlier, since preparation goes through the stream in order.
        if (source == nullptr && command.source.builtinType != kBuiltinTargetActive)
            LookupRenderTarget(command.source.builtinType, command.source.nameID, "Blit source", source);
        // Must come before ResolveMaterial below, so that the material data it retains is taken
        // after the source was set.
        if (source != nullptr && material != nullptr)
            SetBlitSourceOnMaterial(material, source);
        command.resolvedSource = source;
        // Only the instance ID is resolved here; ExecuteBlit handles an active, built-in or named
        // destination.
        command.resolvedDestination = RenderTextureOf(command.destination.instanceID);
        ResolveMaterial(command.materialID, command.shader, command.materialData);
    }

    void PrepareTemporary(const AcquireTemporaryTextureCommand& command)
    {
        GfxDevice* device = CurrentGfxDevice();
        // Without a device the stereo mode cannot be asked for, and the usage stays 0.
        const int32_t vrUsage = device != nullptr && device->GetStereoMode() == 1 ? 2 : 0;
        RenderTexture* texture = GetTemporaryRenderTexturePool().Acquire(command.width, command.height, command.depthFormat,
                                                                         command.colorFormat, 0, command.readWrite, vrUsage,
                                                                         command.antiAliasing);
        if (texture != nullptr)
            texture->SetFilterMode(command.filterMode);
        // Kept without a texture too, so that later lookups report the name.
        buffer.m_Temporaries.push_back(CommandBufferTemporary{command.nameID, 0, texture});
    }

    void Prepare()
    {
        RenderManager* manager = TryGetRenderManager();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        // Taken once for the whole run. Without a current camera every entry becomes null, which
        // also removes what an earlier run left behind.
        for (int32_t type = 0; type < kBuiltinTargetCount; ++type)
            buffer.m_BuiltinTextures[type] = camera != nullptr ? camera->GetBuiltinTexture(type) : nullptr;
        // Reserves one slot per recorded renderer or mesh draw in a single step. A negative count
        // is treated as 0.
        uint32_t cursor = queue->AppendNodes(uint32_t(std::max(buffer.m_NodeCount, 0)));
        PagedLinearAllocator& allocator = queue->GetMainThreadAllocator();
        // The limit for the cursor: with 5 nodes in the queue and a count of 3, the draws get
        // slots 5, 6 and 7, and a fourth draw is reported.
        const uint32_t nodeEnd = queue->GetNodeCount();
        RenderCommandReader reader(buffer.m_Stream, buffer.m_StreamSize);
        RenderCommandView view;
        int32_t previous = kPreviousCommandAtStart;
        // The previous ID is updated in the loop header, so it is also right after a continue or
        // break in the body, and the reports can name the command before the bad one.
        for (RenderCommandRead read; (read = reader.Next(view)) != RenderCommandRead::kEnd; previous = view.id)
        {
            // Stops here, but what earlier commands acquired or retained is already on the
            // buffer's lists and is given back by ReleaseTemporaries.
            if (read == RenderCommandRead::kBroken)
                return ReportInvalid(view.id, previous);
            switch (view.id)
            {
                case kRenderCommandDrawRenderer:
                case kRenderCommandDrawMesh:
                    // A stream with more draws than its node count has nowhere to put them.
                    if (cursor >= nodeEnd)
                        return ReportInvalid(view.id, previous);
                    if (view.id == kRenderCommandDrawRenderer)
                        PrepareDrawRenderer(*reinterpret_cast<DrawRendererCommand*>(view.payload), cursor, allocator);
                    else
                        PrepareDrawMesh(*reinterpret_cast<DrawMeshCommand*>(view.payload), cursor, allocator);
                    // Advances even when the draw could not be prepared, so that each draw command
                    // keeps a slot of its own.
                    ++cursor;
                    break;
                case kRenderCommandDrawProcedural:
                {
                    auto& command = *reinterpret_cast<DrawProceduralCommand*>(view.payload);
                    // Procedural draws use no render node: the matrix is in the command, and only
                    // the material has to be resolved.
                    ResolveMaterial(command.materialID, command.shader, command.materialData);
                    break;
                }
                case kRenderCommandDrawProceduralIndirect:
                {
                    auto& command = *reinterpret_cast<DrawProceduralIndirectCommand*>(view.payload);
                    ResolveMaterial(command.materialID, command.shader, command.materialData);
                    break;
                }
                case kRenderCommandSetRenderTarget:
                {
                    auto& command = *reinterpret_cast<SetRenderTargetCommand*>(view.payload);
                    // Only the instance ID is resolved; execution applies the active, built-in and
                    // named cases, since the active target can change along the stream.
                    command.resolved = RenderTextureOf(command.target.instanceID);
                    break;
                }
                case kRenderCommandSetMultipleRenderTargets:
                {
                    auto& command = *reinterpret_cast<SetMultipleRenderTargetsCommand*>(view.payload);
                    // The count comes from the stream, and the arrays in the command have 8
                    // entries; execution clamps it in the same way.
                    const int32_t count = std::clamp(command.colorCount, 0, SetMultipleRenderTargetsCommand::kMaxColors);
                    for (int32_t i = 0; i < count; ++i)
                        command.colors[i] = RenderTextureOf(command.colorIDs[i]);
                    command.depth = RenderTextureOf(command.depthID);
                    break;
                }
                case kRenderCommandBlit:
                    PrepareBlit(*reinterpret_cast<BlitCommand*>(view.payload));
                    break;
                case kRenderCommandAcquireTemporaryTexture:
                    // Acquired now and not during execution, so that a Blit further on can already
                    // find the texture as its source.
                    PrepareTemporary(*reinterpret_cast<const AcquireTemporaryTextureCommand*>(view.payload));
                    break;
                case kRenderCommandSetGlobalTexture:
                {
                    auto& command = *reinterpret_cast<SetGlobalTextureCommand*>(view.payload);
                    command.resolved = TextureOf(command.texture.instanceID);
                    break;
                }
                case kRenderCommandSetShadowMapSampling:
                {
                    auto& command = *reinterpret_cast<SetShadowMapSamplingCommand*>(view.payload);
                    command.resolved = RenderTextureOf(command.shadowMap.instanceID);
                    break;
                }
                // Clears, plain global values and plug-in callbacks carry all they need in their
                // payload.
                default:
                    break;
            }
        }
    }

    // The world matrix and the material's keywords for one draw command, then each of its passes.
    template <class DrawPass>
    void DrawPasses(const Matrix4x4f& matrix, uint32_t transformType, const SharedMaterialData& material, const Shader* shader, int32_t pass,
                    const char* command, DrawPass&& draw)
    {
        Lumisyn::SubShader* subShader = nullptr;
        int32_t first = 0;
        int32_t end = 0;
        // Tested before any state is touched, so a bad pass index leaves the world matrix and the
        // keywords alone.
        if (!PassRange(shader, pass, command, subShader, first, end))
            return;
        GfxDevice& device = *CurrentGfxDevice();
        device.SetWorldMatrixWithTransformType(matrix, transformType);
        // The material's keywords are added to the context's for these passes only; without the
        // restore below they would leak into later draws.
        const ShaderKeywordSet savedKeywords = context.keywords;
        context.keywords |= material.keywords;
        // A pass for which ApplyPass returns no bindings is skipped, and the remaining ones still
        // run. With no sub-shader the range is empty, so the pointer is not dereferenced.
        for (int32_t i = first; i < end; ++i)
            if (const VertexInputBindings* bindings =
                    subShader->GetPass(i)->ApplyPass(material.stateKey, &material.properties, context, shader, nullptr))
                draw(device, *bindings);
        context.keywords = savedKeywords;
    }

    // The serialized per-draw properties of a draw, empty without any.
    static bool ReadDrawProperties(const RenderCommandView& view, ShaderPropertySheet& sheet)
    {
        // No values counts as success and leaves the sheet as it is. False means the stored bytes
        // could not be read, and callers then drop the draw.
        return view.valueBytes == 0 || sheet.ReadFromCommandStream(view.values, view.valueBytes);
    }

    void ExecuteDrawNode(int32_t nodeIndex, SharedMaterialData* material, const Shader* shader, int32_t pass, int32_t subMesh,
                         const char* command, const ShaderPropertySheet* properties)
    {
        // This is where draws whose preparation failed drop out: the material slot is null or the
        // node index is -1.
        if (material == nullptr || nodeIndex < 0)
            return;
        // Looked up by the index stored during preparation, so this must be the same queue that
        // preparation wrote to.
        const RenderNode& node = queue->GetNode(uint32_t(nodeIndex));
        const RenderNodeQueue& nodes = *queue;
        // The callback runs once per pass, after ApplyPass, so the per-draw properties are put on
        // the device again for each pass.
        DrawPasses(node.localToWorld, node.transformType, *material, shader, pass, command,
                   [&](GfxDevice& device, const VertexInputBindings& bindings) {
                       if (properties != nullptr)
                           device.ApplyPropertySheetCopy(*properties);
                       if (node.draw != nullptr)
                           node.draw(nodes, uint32_t(nodeIndex), bindings, subMesh);
                   });
    }

    // Either procedural draw: its per-draw properties applied before the draw of each pass.
    template <class Command, class Draw>
    void ExecuteProcedural(const RenderCommandView& view, const Command& command, const char* label, Draw&& draw)
    {
        // Must outlive DrawPasses, because the callback below refers to it in each pass.
        ShaderPropertySheet properties(kMemTempAlloc);
        if (command.materialData == nullptr || !ReadDrawProperties(view, properties))
            return;
        DrawPasses(command.matrix, 1, *command.materialData, command.shader, command.pass, label,
                   [&](GfxDevice& device, const VertexInputBindings&) {
                       device.ApplyPropertySheetCopy(properties);
                       draw();
                   });
    }

    void ExecuteSetRenderTarget(SetRenderTargetCommand& command)
    {
        // A local copy, so the lookup does not overwrite the slot that preparation filled.
        RenderTexture* texture = command.resolved;
        // A missing target has been logged by the lookup, and the current binding stays, so later
        // draws go to the target that was bound before.
        if (!LookupRenderTexture(command.target.builtinType, command.target.nameID, "SetRenderTarget", texture))
            return;
        RenderTexture::SetActive(texture, command.mipLevel, command.cubeFace, command.depthSlice, 0);
        targetsChanged = true;
    }

    void ExecuteSetMultipleRenderTargets(SetMultipleRenderTargetsCommand& command)
    {
        GfxDevice& device = *CurrentGfxDevice();
        const int32_t count = std::clamp(command.colorCount, 0, SetMultipleRenderTargetsCommand::kMaxColors);
        bool found = true;
        for (int32_t i = 0; i < count; ++i)
        {
            // The &= does not short-circuit, so every missing target is reported and not just the
            // first. The slot enters as the result of the instance ID and is overwritten with the
            // final texture.
            found &= LookupRenderTexture(command.colorTypes[i], command.colorNames[i], "SetRenderTarget color buffer", command.colors[i]);
            command.colors[i] = RenderTexture::GetCreatedIfMRTSupported(command.colors[i]);
            // A null color texture stands for the device's main color surface; the depth below
            // follows the same rule.
            command.colorSurfaces[i] = command.colors[i] != nullptr ? command.colors[i]->GetColorSurface() : device.GetMainColorSurface();
        }
        found &= LookupRenderTexture(command.depthType, command.depthName, "SetRenderTarget depth buffer", command.depth);
        command.depth = RenderTexture::GetCreatedIfMRTSupported(command.depth);
        command.depthSurface = command.depth != nullptr ? command.depth->GetDepthSurface() : device.GetMainDepthSurface();
        // All or nothing: if one lookup failed, no target is bound and the old binding stays.
        if (!found)
            return;
        RenderTexture::SetActiveMRT(count, command.colorSurfaces, command.depthSurface, command.colors, command.mipLevel, command.cubeFace,
                                    command.depthSlice, 0);
        targetsChanged = true;
    }

    void ExecuteBlit(const BlitCommand& command)
    {
        Texture* source = command.resolvedSource;
        bool found = true;
        // The case preparation left open: the source is whatever earlier commands of this run have
        // made active.
        if (source == nullptr && command.source.builtinType == kBuiltinTargetActive)
            found = LookupRenderTarget(kBuiltinTargetActive, command.source.nameID, "Blit source", source);
        RenderTexture* destination = command.resolvedDestination;
        // The destination is looked up even if the source failed, so both can be reported.
        found &= LookupRenderTexture(command.destination.builtinType, command.destination.nameID, "Blit destination", destination);
        if (!found)
            return;
        // Needs the retained data as well as the shader; a command whose material is missing
        // becomes a plain copy.
        if (command.materialData != nullptr && command.shader != nullptr)
            BlitWithMaterialImpl(context, source, destination, *command.materialData, *command.shader, command.pass, true, -1);
        else
            Blit(context, source, destination);
        targetsChanged = true;
    }

    void ExecuteShadowMapSampling(const SetShadowMapSamplingCommand& command)
    {
        RenderTexture* texture = command.resolved;
        // Textures in any other format than the shadow-map one are ignored, without a report from
        // here.
        if (!LookupRenderTexture(command.shadowMap.builtinType, command.shadowMap.nameID, "Shadowmap", texture) || texture == nullptr ||
            texture->GetColorFormat() != kRTFormatShadowMap)
            return;
        texture->SetShadowSamplingMode(command.mode);
        // Only the last shadow map is put back at the end.
        shadowMapFilter = texture->GetSettings().m_FilterMode;
        // Mode 1 also changes the filter, which is why the filter mode was read before this line.
        if (command.mode == 1)
            texture->SetFilterMode(0);
        shadowMap = texture;
    }

    // The commands shadow execution applies too: temporaries made visible and global values.
    bool ExecuteGlobal(const RenderCommandView& view, ShaderPropertySheet& sheet)
    {
        // Returns true for every kind handled here, even when a texture was not found, so that
        // callers go straight on to the next command. False leaves the command to the caller.
        switch (view.id)
        {
            case kRenderCommandAcquireTemporaryTexture:
            {
                Texture* texture = nullptr;
                // The texture was acquired during preparation; this command now publishes it under
                // its own name, from this point of the stream on.
                const int32_t nameID = reinterpret_cast<const AcquireTemporaryTextureCommand*>(view.payload)->nameID;
                if (LookupRenderTarget(kBuiltinTargetNone, nameID, "Temporary Render Target", texture))
                    SetSheetTexture(sheet, nameID, texture);
                return true;
            }
            case kRenderCommandSetGlobalFloat:
            {
                const auto& command = *reinterpret_cast<const SetGlobalFloatCommand*>(view.payload);
                sheet.SetFloat(command.nameID, command.value);
                return true;
            }
            case kRenderCommandSetGlobalVector:
            {
                const auto& command = *reinterpret_cast<const SetGlobalVectorCommand*>(view.payload);
                sheet.SetVector(command.nameID, Vector4f(command.value[0], command.value[1], command.value[2], command.value[3]));
                return true;
            }
            case kRenderCommandSetGlobalMatrix:
            {
                const auto& command = *reinterpret_cast<const SetGlobalMatrixCommand*>(view.payload);
                sheet.SetMatrix(command.nameID, command.value);
                return true;
            }
            case kRenderCommandSetGlobalTexture:
            {
                const auto& command = *reinterpret_cast<const SetGlobalTextureCommand*>(view.payload);
                Texture* texture = command.resolved;
                // On failure the sheet keeps the value it had under this name.
                if (LookupRenderTarget(command.texture.builtinType, command.texture.nameID, "SetRenderTarget", texture))
                    SetSheetTexture(sheet, command.nameID, texture);
                return true;
            }
            case kRenderCommandSetGlobalFloatArray:
            case kRenderCommandSetGlobalVectorArray:
            case kRenderCommandSetGlobalMatrixArray:
            {
                static constexpr ShaderPropertyType kTypes[3] = {kShaderPropFloat, kShaderPropVector, kShaderPropMatrix};
                static constexpr uint32_t kBytes[3] = {4, 16, 64};
                // ID 16 gives kind 2: matrices of 64 bytes. Both tables follow the order of the
                // three IDs.
                const int32_t kind = view.id - kRenderCommandSetGlobalFloatArray;
                const auto& command = *reinterpret_cast<const SetGlobalArrayCommand*>(view.payload);
                // The reader has already rejected negative counts and checked that count times the
                // element size lies within the stream. For a count of 0 the values pointer is
                // null.
                sheet.SetArray(command.nameID, kTypes[kind], view.values, kBytes[kind], command.count);
                return true;
            }
            default:
                return false;
        }
    }

    void Execute()
    {
        // The calling method has checked that a device exists.
        GfxDevice& device = *CurrentGfxDevice();
        SavedDeviceState saved;
        saved.world = device.GetWorldMatrix();
        saved.view = device.GetViewMatrix();
        saved.projection = device.GetProjectionMatrix();
        // Capped at the length of the arrays in SavedDeviceState.
        saved.colorCount = std::min(device.GetBoundColorSurfaceCount(), int32_t(RenderTexture::kMaxActiveColorSurfaces));
        for (int32_t i = 0; i < saved.colorCount; ++i)
        {
            saved.colors[i] = device.GetBoundColorSurface(i);
            saved.textures[i] = RenderTexture::GetActive(i);
        }
        saved.depth = device.GetBoundDepthSurface();
        saved.cubeFace = device.GetActiveCubeFace();
        const bool savedFlag = context.commandBufferFlag;
        // Stays set for the whole walk; the earlier value is put back below, so a caller that had
        // already set it keeps it.
        context.commandBufferFlag = true;

        RenderCommandReader reader(buffer.m_Stream, buffer.m_StreamSize);
        RenderCommandView view;
        int32_t previous = kPreviousCommandAtStart;
        for (RenderCommandRead read; (read = reader.Next(view)) != RenderCommandRead::kEnd; previous = view.id)
        {
            if (read == RenderCommandRead::kBroken)
            {
                ReportInvalid(view.id, previous);
                // Leaves the loop instead of returning, because the saved state below must be
                // restored even after a broken command.
                break;
            }
            // Global values go onto the context's own sheet and are not undone at the end, so they
            // stay visible to what is rendered later with this context.
            if (ExecuteGlobal(view, context.properties))
                continue;
            switch (view.id)
            {
                case kRenderCommandDrawRenderer:
                {
                    const auto& command = *reinterpret_cast<const DrawRendererCommand*>(view.payload);
                    ExecuteDrawNode(command.nodeIndex, command.materialData, command.shader, command.pass, command.subMesh, "DrawRenderer",
                                    nullptr);
                    break;
                }
                case kRenderCommandDrawMesh:
                {
                    const auto& command = *reinterpret_cast<const DrawMeshCommand*>(view.payload);
                    ShaderPropertySheet properties(kMemTempAlloc);
                    // Properties that cannot be read drop this draw only; the walk continues.
                    if (ReadDrawProperties(view, properties))
                        ExecuteDrawNode(command.nodeIndex, command.materialData, command.shader, command.pass, command.subMesh, "DrawMesh",
                                        &properties);
                    break;
                }
                case kRenderCommandDrawProcedural:
                {
                    const auto& command = *reinterpret_cast<const DrawProceduralCommand*>(view.payload);
                    ExecuteProcedural(view, command, "DrawProcedural",
                                      [&] { Graphics::DrawProcedural(command.topology, command.vertexCount, command.instanceCount); });
                    break;
                }
                case kRenderCommandDrawProceduralIndirect:
                {
                    const auto& command = *reinterpret_cast<const DrawProceduralIndirectCommand*>(view.payload);
                    // The counts are not in the command: the device takes them from the argument
                    // buffer at the given offset.
                    ExecuteProcedural(view, command, "DrawProceduralIndirect", [&] {
                        Graphics::DrawProceduralIndirect(command.topology, command.bufferHandle, command.argumentOffset);
                    });
                    break;
                }
                case kRenderCommandSetRenderTarget:
                    ExecuteSetRenderTarget(*reinterpret_cast<SetRenderTargetCommand*>(view.payload));
                    break;
                case kRenderCommandSetMultipleRenderTargets:
                    ExecuteSetMultipleRenderTargets(*reinterpret_cast<SetMultipleRenderTargetsCommand*>(view.payload));
                    break;
                case kRenderCommandBlit:
                    ExecuteBlit(*reinterpret_cast<const BlitCommand*>(view.payload));
                    break;
                case kRenderCommandClear:
                {
                    const auto& command = *reinterpret_cast<const ClearCommand*>(view.payload);
                    // Acts on the targets bound at this point of the stream.
                    device.Clear(GfxClearFlags(command.flags), command.color, command.depth, command.stencil);
                    break;
                }
                case kRenderCommandSetShadowMapSampling:
                    ExecuteShadowMapSampling(*reinterpret_cast<const SetShadowMapSamplingCommand*>(view.payload));
                    break;
                case kRenderCommandRunPluginCallback:
                {
                    const auto& command = *reinterpret_cast<const RunPluginCallbackCommand*>(view.payload);
                    device.RunPluginCallback(command.callback, command.eventID);
                    break;
                }
                // Only the release of a temporary arrives here, and it does nothing: the texture
                // stays on the buffer's list until ReleaseTemporaries.
                default:
                    break;
            }
        }

        // Sampling changes live on the texture and not on the device, so they would outlast this
        // run if they were not reset here.
        if (shadowMap != nullptr)
        {
            shadowMap->SetShadowSamplingMode(0);
            shadowMap->SetFilterMode(shadowMapFilter);
        }
        // Skips the rebind when no command changed the targets.
        if (targetsChanged)
            RenderTexture::SetActiveMRT(saved.colorCount, saved.colors, saved.depth, saved.textures, 0, saved.cubeFace, 0, 0);
        context.commandBufferFlag = savedFlag;
        // Draws replace the world matrix, and draw functions or callbacks may change the others,
        // so all three are restored whether or not a draw took place.
        device.SetWorldMatrix(saved.world);
        device.SetViewMatrix(saved.view);
        device.SetProjectionMatrix(saved.projection);
        // Comes after both matrices are back, because the combined matrix depends on them.
        device.UpdateViewProjectionMatrix();
    }

    void ExecuteForShadows()
    {
        // This walk acquires nothing itself: named temporaries are found only while an earlier
        // preparation's list still holds them.
        RenderCommandReader reader(buffer.m_Stream, buffer.m_StreamSize);
        RenderCommandView view;
        int32_t previous = kPreviousCommandAtStart;
        for (RenderCommandRead read; (read = reader.Next(view)) != RenderCommandRead::kEnd; previous = view.id)
        {
            if (read == RenderCommandRead::kBroken)
                return ReportInvalid(view.id, previous);
            // The only step with a lasting effect here; draws, blits, clears and callbacks are
            // passed over.
            if (ExecuteGlobal(view, context.properties))
                continue;
            if (view.id == kRenderCommandSetRenderTarget)
            {
                const auto& command = *reinterpret_cast<const SetRenderTargetCommand*>(view.payload);
                RenderTexture* texture = RenderTextureOf(command.target.instanceID);
                // Nothing is bound: the lookup only reports a target that is missing. The instance
                // ID is resolved afresh because the prepared slot is not read here.
                LookupRenderTexture(command.target.builtinType, command.target.nameID, "SetRenderTarget", texture);
            }
            else if (view.id == kRenderCommandSetMultipleRenderTargets)
            {
                const auto& command = *reinterpret_cast<const SetMultipleRenderTargetsCommand*>(view.payload);
                // With no colors recorded, the first entry below would have no meaning.
                if (command.colorCount <= 0)
                    continue;
                RenderTexture* texture = RenderTextureOf(command.colorIDs[0]);
                LookupRenderTexture(command.colorTypes[0], command.colorNames[0], "SetRenderTarget color buffer", texture);
            }
        }
    }
};

void RenderingCommandBuffer::PrepareExecution(ShaderPassContext& context, RenderNodeQueue& queue)
{
    // An empty stream returns before the built-in texture table is refreshed, so the table keeps
    // its earlier entries.
    if (m_StreamSize == 0)
        return;
    // The remaining members take their defaults, so no target or shadow-map state carries over
    // from another run.
    CommandBufferRun run{*this, context, &queue};
    run.Prepare();
}

// Expects PrepareExecution to have run with the same queue: the node indices, materials and
// textures in the stream come from there.
void RenderingCommandBuffer::Execute(ShaderPassContext& context, RenderNodeQueue& queue)
{
    if (m_StreamSize == 0 || CurrentGfxDevice() == nullptr)
        return;
    CommandBufferRun run{*this, context, &queue};
    run.Execute();
}

void RenderingCommandBuffer::ExecuteForShadows(ShaderPassContext& context, RenderTexture*)
{
    // Buffers recorded without the shadow flag are skipped entirely.
    if (m_StreamSize == 0 || m_ShadowFlag == 0)
        return;
    CommandBufferRun run{*this, context, nullptr};
    run.ExecuteForShadows();
}

void RenderingCommandBuffer::ReleaseTemporaries()
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    // The list can hold entries with a null texture, from acquisitions that failed.
    for (const CommandBufferTemporary& temporary : m_Temporaries)
        pool.Release(temporary.texture);
    // Without this, the next run's lookup by name would meet these returned textures first.
    m_Temporaries.clear();
    // One release per entry: a material used by three draws was retained three times and is on the
    // list three times.
    for (SharedMaterialData* data : m_RetainedMaterials)
        data->Release(kMemMaterial);
    m_RetainedMaterials.clear();
}
