/*
 * Turns one sub-mesh of a canvas element record into a self-contained draw and decides whether it
 * will be drawn. The fill copies the record's state and takes a mesh reference, then drops that
 * reference at once through the release function if the draw turns out inactive.
 */
#include "Runtime/UI/CanvasRenderInstruction.h"

#include "Runtime/Core/Object.h"

namespace canvasrenderinstruction
{
// The instruction carries only an ID, so the material may be gone by now. ID 0 skips the lookup.
bool IsMaterialAlive(int32_t materialID)
{
    return materialID != 0 && Object::IDToPointerLocked(materialID, Object::kIDToPointerThreadSafe) != nullptr;
}
}

void FillCanvasRenderInstruction(const CanvasElementRecord& record, int32_t subMesh, bool screenSpace, CanvasRenderInstruction& out)
{
    // This overwrites the mesh pointer without releasing it, so an instruction must be released
    // before it is filled again.
    out = CanvasRenderInstruction();
    // With a count of 2, sub-meshes 0 and 1 are used; -1 or 2 leaves the material ID and both
    // counts at 0.
    const bool used = subMesh >= 0 && subMesh < record.subMeshCount;
    out.materialID = used ? record.materialIDs[subMesh] : 0;
    out.textureID = record.textureID;
    out.alphaTextureID = record.alphaTextureID;
    for (int i = 0; i < 4; ++i)
        out.texelParams[i] = record.texelParams[i];
    if (used)
    {
        const SubMesh& source = record.subMeshes[subMesh];
        out.stripRange[0] = source.triangleListFirstByte;
        out.stripRange[1] = source.triangleListIndexCount;
        out.subMeshBounds = MinMaxAABB(source.localAABB.GetMin(), source.localAABB.GetMax());
        out.firstIndexByte = source.firstByte;
        out.indexCount = source.indexCount;
        out.topology = static_cast<uint32_t>(source.topology);
        out.firstVertex = source.firstVertex;
        out.vertexCount = source.vertexCount;
    }
    out.order = record.order;
    out.matrix = record.matrix;
    out.rect = record.rect;
    out.bounds = record.canvasBounds;
    out.color = record.color;
    out.inheritedAlpha = record.inheritedAlpha;
    out.clipRect = record.clipRect;
    out.isAlpha8Texture = record.isAlpha8Texture;
    out.rectClipping = record.rectClipping;
    out.isNestedCanvas = record.isNestedCanvas;
    out.isFlat = record.isFlat;
    out.cull = record.cull;
    out.active = 1;
    if (record.meshData != nullptr)
    {
        record.meshData->AddRef();
        out.meshData = record.meshData;
    }
    // Nested canvases stay active without the visibility, geometry and material tests.
    if (record.isNestedCanvas != 0)
        return;

    const MinMaxAABB& box = record.canvasBounds;
    // A box from (10,10) to (10,20) is empty in x only and stays visible; (10,10) to (10,10) does
    // not.
    const bool visible = !screenSpace || !(box.min.x >= box.max.x && box.min.y >= box.max.y);
    const bool hasGeometry = out.meshData != nullptr && out.vertexCount != 0 && out.indexCount != 0;
    // The material lookup comes last, so it runs only when the cheaper tests pass.
    out.active = visible && hasGeometry && record.cull == 0 && record.inheritedAlpha > 0.0f && record.color.a > 0.0f &&
                         canvasrenderinstruction::IsMaterialAlive(out.materialID)
                     ? 1
                     : 0;
    if (out.active == 0)
        ReleaseCanvasRenderInstruction(out);
}

void ReleaseCanvasRenderInstruction(CanvasRenderInstruction& instruction)
{
    if (instruction.meshData != nullptr)
        instruction.meshData->Release(kMemVertexData);
    instruction.meshData = nullptr;
}
