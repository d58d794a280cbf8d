/*
 * Keeps a renderer in step with its sprite and writes sprite renderers into render nodes. The
 * sprite is held twice: m_Sprite is the serialized reference, which may not resolve, and
 * m_CachedSprite is the resolved pointer that the node writers test and read. Loading or changing
 * the reference refreshes the texture properties, then the cached pointer and with it the
 * membership in the sprite's user list. The drop hook clears the cached pointer, after which the
 * writers pass the renderer over. The job writer takes only renderers that are up to date and
 * defers the rest, while the main-thread writer refreshes before it copies.
 */
#include "Runtime/Camera/Renderers/SpriteRenderer.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererTypeCallbacks.h"
#include "Runtime/Camera/Renderers/SpriteRendererAnimationBinding.h"
#include "Runtime/Camera/Renderers/SpriteRendererDrawing.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace spriterenderer
{
IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer, s_SpriteRendererTransfer);

const ShaderPropertyName kMainTex("_MainTex");
const ShaderPropertyName kAlphaTex("_AlphaTex");
const ShaderPropertyName kMainTexTexelSize("_MainTex_TexelSize");
constexpr const char kSplitAlphaKeyword[] = "ETC1_EXTERNAL_ALPHA";

// Sprites neither cast nor receive shadows and use no probes.
constexpr uint32_t kNoShadowOrProbeBits = kRendererShadowCastingMask | kRendererReceiveShadows |
                                          kRendererReflectionProbeUsageMask | kRendererLightProbeUsageMask;
} // namespace spriterenderer

IMPLEMENT_OBJECT_CLASS(SpriteRenderer, &SpriteRenderer::InitializeSpriteRendererClass, nullptr,
                       &SpriteRenderer::CleanupSpriteRendererClass)

void SpriteRenderer::InitializeSpriteRendererClass()
{
    RegisterObjectTransferFunctions(kClassID, &spriterenderer::s_SpriteRendererTransfer);
    RegisterSpriteRendererAnimationBinding();
    RegisterRendererTypeCallbacks(kRendererTypeSprite, &SpriteRenderer::WriteRenderNodesMainThread, &SpriteRenderer::WriteRenderNodesOnJob,
                                  nullptr, nullptr);
    // Lets a sprite reach its users through their list nodes, so that no renderer keeps a cached
    // pointer to a destroyed sprite.
    Sprite::SetUserDropHook(&SpriteRenderer::DropDestroyedSprite);
}

// Undoes the registrations in the reverse of their order at start-up.
void SpriteRenderer::CleanupSpriteRendererClass()
{
    Sprite::SetUserDropHook(nullptr);
    RegisterRendererTypeCallbacks(kRendererTypeSprite, nullptr, nullptr, nullptr, nullptr);
    UnregisterSpriteRendererAnimationBinding();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererTypeSprite)
{
    m_RenderData.SetFlags(m_RenderData.GetFlags() & ~spriterenderer::kNoShadowOrProbeBits);
}

SpriteRenderer::~SpriteRenderer()
{
    // The node is a member, so it must be out of the sprite's list before its memory goes.
    m_SpriteUserNode.RemoveFromList();
}

// The order of the fields is the order in the binary data, so reading and writing both depend on
// it. The two flips are small values, and the closing Align brings the stream back to its boundary
// for whatever follows.
template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
    transfer.Transfer(m_FlipX, "m_FlipX");
    transfer.Transfer(m_FlipY, "m_FlipY");
    transfer.Align();
}

// The template's body is in this source file, so a transfer type used elsewhere needs its
// instantiation here or it will not link.
template void SpriteRenderer::Transfer(BinaryWriteTransfer&);
template void SpriteRenderer::Transfer(BinaryReadTransfer&);
template void SpriteRenderer::Transfer(ReferenceRemapTransfer&);
template void SpriteRenderer::Transfer(TypeTreeBuildTransfer&);
template void SpriteRenderer::Transfer(SwappedBinaryReadTransfer&);
template void SpriteRenderer::Transfer(ConvertingReadTransfer&);

void SpriteRenderer::CleanupBeforeDestroy()
{
    m_SpriteUserNode.RemoveFromList();
    // With no cached sprite the node writers skip this renderer from now on.
    m_CachedSprite = nullptr;
    Renderer::CleanupBeforeDestroy();
}

void SpriteRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    SetDirty();
    // Runs even when the sprite is unchanged, because loading may have replaced the materials
    // whose keyword depends on it.
    UpdateMaterialProperties();
    UpdateCachedSprite();
}

void SpriteRenderer::SmartReset()
{
    Renderer::SmartReset();
    const GraphicsSettings* settings = TryGetGraphicsSettings();
    // Instance ID 0 is the empty reference, used when there are no graphics settings.
    SetMaterial(0, settings != nullptr ? settings->GetSpritesDefaultMaterial(0).GetInstanceID() : 0);
}

void SpriteRenderer::DropDestroyedSprite(Object& user)
{
    // The hook is handed plain Objects, so the class is checked before the cast.
    if (!user.IsDerivedFromClassID(kClassID))
        return;
    auto& renderer = static_cast<SpriteRenderer&>(user);
    // The ID in m_Sprite is kept, so a later UpdateCachedSprite can pick the sprite up again if
    // the reference resolves.
    renderer.m_CachedSprite = nullptr;
    renderer.m_TransformDirty = 1;
    renderer.SetDirty();
}

void SpriteRenderer::SetSprite(int32_t spriteInstanceID)
{
    // IDs are compared rather than pointers, so setting the same unresolved reference again also
    // does nothing.
    if (spriteInstanceID == m_Sprite.GetInstanceID())
        return;
    // The new ID has to be stored first: both updates below resolve the sprite through it.
    m_Sprite.SetInstanceID(spriteInstanceID);
    SetDirty();
    UpdateMaterialProperties();
    UpdateCachedSprite();
}

Sprite* SpriteRenderer::GetSprite() const
{
    return m_Sprite.Get();
}

void SpriteRenderer::SetFlip(bool flipX, bool flipY)
{
    m_FlipX = flipX;
    m_FlipY = flipY;
    SetDirty();
}

void SpriteRenderer::UpdateCachedSprite()
{
    Sprite* sprite = GetSprite();
    if (sprite == m_CachedSprite)
        return;
    m_CachedSprite = sprite;
    // A dirty transform also makes WriteRenderNodesOnJob defer this renderer to the main thread.
    m_TransformDirty = 1;
    SetDirty();
    // The single list node can be in one sprite's list at a time, so it leaves the old list before
    // it joins the new one. With a null sprite it stays unlinked.
    m_SpriteUserNode.RemoveFromList();
    if (sprite != nullptr)
        sprite->AddUser(m_SpriteUserNode);
}

void SpriteRenderer::SetTextureProperties(ShaderPropertySheet& sheet, const SpriteRenderData& data)
{
    using namespace spriterenderer;
    const Texture2D* texture = data.texture.Get();
    // Without a texture these zeros are still written, so the sheet does not go on showing the
    // previous sprite's texture.
    TextureID id = 0;
    Vector4f texel(0.0f, 0.0f, 0.0f, 0.0f);
    if (texture != nullptr)
    {
        id = texture->GetTextureID();
        texel = Vector4f(texture->GetTexelSize().x, texture->GetTexelSize().y, float(texture->GetGPUWidth()),
                         float(texture->GetGPUHeight()));
    }
    // Room for the three properties that can be set below.
    sheet.Reserve(3);
    sheet.SetTextureId(kMainTex.id, id, kTexDim2D);
    sheet.SetVector(kMainTexTexelSize.id, texel);
    // A set reference that does not resolve leaves the property as it was.
    if (data.alphaTexture.GetInstanceID() != 0)
    {
        if (const Texture2D* alpha = data.alphaTexture.Get())
            sheet.SetTextureId(kAlphaTex.id, alpha->GetTextureID(), kTexDim2D);
    }
}

void SpriteRenderer::UpdateMaterialProperties()
{
    Sprite* sprite = GetSprite();
    // Without a sprite the sheet and the keywords stay as they were.
    if (sprite == nullptr)
        return;
    const SpriteRenderData& data = sprite->GetRenderData();
    ShaderPropertySheet& sheet = GetUniquePropertySheet();
    SetTextureProperties(sheet, data);
    // Comes after the last write so that the hash covers the new values.
    sheet.UpdateHash();
    // Decided by the reference and not by whether it resolves: the keyword is on even while the
    // alpha texture cannot be found.
    const bool splitAlpha = data.alphaTexture.GetInstanceID() != 0;
    // The keyword is switched on the Material object itself, not in this renderer's sheet, so
    // other renderers using the same material are affected too.
    for (const PPtr<Material>& slot : GetMaterials())
    {
        Material* material = slot.Get();
        if (material == nullptr)
            continue;
        if (splitAlpha)
            material->EnableKeyword(spriterenderer::kSplitAlphaKeyword);
        else
            material->DisableKeyword(spriterenderer::kSplitAlphaKeyword);
    }
}

// Without a sprite the box is empty and sits at the local origin.
void SpriteRenderer::RefreshLocalBounds()
{
    Sprite* sprite = GetSprite();
    m_RenderData.localAABB = sprite != nullptr ? sprite->GetBounds(Vector2f(0.0f, 0.0f), m_FlipX, m_FlipY)
                                               : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SpriteRenderer::RefreshTransformData()
{
    if (m_TransformDirty != 0)
    {
        Transform* transform = GetTransform();
        const uint32_t type = transform != nullptr ? transform->GetTransformType() : 0;
        m_RenderData.localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        // Replaces the low three bits with 2 and keeps the higher ones: 0 becomes 2, and 13 (8 +
        // 5) becomes 10 (8 + 2).
        m_RenderData.transformType = (type & ~7u) | 2u;
    }
    if (m_BoundsDirty != 0)
        RefreshLocalBounds();
    // Needs both the matrix and the local box, so it follows the two refreshes. It runs on each
    // call, as either input may have changed.
    m_RenderData.worldAABB = TransformAABBByCorners(m_RenderData.localAABB, m_RenderData.localToWorld);
}

SharedSpriteRenderData* SpriteRenderer::AcquireSharedRenderData() const
{
    if (m_CachedSprite == nullptr)
        return nullptr;
    const SpriteRenderData& data = m_CachedSprite->GetRenderData();
    const SharedSpriteRenderData& shared = data.GetSharedData();
    // Geometry lacking vertices or indices counts as none, so the draws only meet shared data with
    // something in it.
    if (shared.vertices.empty() || shared.indices.empty())
        return nullptr;
    return data.RetainSharedData();
}

void SpriteRenderer::WriteSpriteNodeFields(RenderNode& node, PagedLinearAllocator& allocator) const
{
    // The acquired reference passes to the node's record, so it must not be released here.
    // ReleaseSpriteRendererNode gives it back.
    AttachSpriteNodeData(node, allocator, AcquireSharedRenderData(), m_FlipX, m_FlipY, m_Color);
}

int32_t SpriteRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    // Checked before the sprite, so the warning appears for a renderer without a sprite as well.
    if (GetMaterialCount() > 1)
    {
        WarningString(FormatString("%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the "
                                   "SpriteRenderer's material list.",
                                   GetName())
                          .c_str());
        return -1;
    }
    if (m_CachedSprite == nullptr)
        return -1;
    const int32_t index = AddAsRenderNode(nodes, request);
    WriteSpriteNodeFields(nodes[index], *request.allocator);
    return index;
}

// No LOD group managers exist, so nodes are written at full fade; sprites have no probe data.
void SpriteRenderer::WriteRenderNodesMainThread(RenderNodeQueueChunk& chunk)
{
    for (; chunk.position < chunk.runEnd; ++chunk.position)
    {
        auto* renderer = static_cast<SpriteRenderer*>(chunk.GetWritableRenderer(chunk.position));
        // A skipped renderer uses up a position but no node: if the second of three is skipped,
        // the first and third fill neighbouring nodes.
        if (renderer == nullptr || renderer->m_CachedSprite == nullptr)
            continue;
        Sprite& sprite = *renderer->m_CachedSprite;
        // UVs and transform are brought up to date first, because the node copies the matrix and
        // takes a reference on the geometry below.
        sprite.GetRenderData().UpdateUVs(false, sprite.m_Pivot, sprite.m_Rect);
        renderer->RefreshTransformIfDirty();
        RenderNode& node = chunk.nodes[chunk.nextNode];
        renderer->CopyRenderData(node, chunk.GetLODFade(chunk.position));
        node.ClearProbeData();
        renderer->FillNodeMaterials(node, chunk.allocator);
        renderer->WriteSpriteNodeFields(node, chunk.allocator);
        ++chunk.nextNode;
    }
}

void SpriteRenderer::WriteRenderNodesOnJob(RenderNodeQueueChunk& chunk)
{
    for (; chunk.position < chunk.runEnd; ++chunk.position)
    {
        auto* renderer = static_cast<SpriteRenderer*>(chunk.GetWritableRenderer(chunk.position));
        if (renderer == nullptr || renderer->m_CachedSprite == nullptr)
            continue;
        // UVs still to compute need the texture, which only the main thread resolves.
        if (renderer->m_CachedSprite->GetRenderData().IsUVDirty() || renderer->m_TransformDirty != 0 || renderer->m_BoundsDirty != 0)
        {
            // Hands the position over to be written later; no node is used for it here.
            chunk.Defer(chunk.position);
            continue;
        }
        RenderNode& node = chunk.nodes[chunk.nextNode];
        renderer->CopyRenderData(node, chunk.GetLODFade(chunk.position));
        node.ClearProbeData();
        // The sprite record is attached only after this succeeds, so a deferred renderer has taken
        // no geometry reference. Just the custom properties need releasing, and since nextNode has
        // not moved, the next renderer reuses the slot.
        if (!renderer->FillNodeMaterialsOnJob(node, chunk.allocator))
        {
            node.ReleaseCustomProperties();
            chunk.Defer(chunk.position);
            continue;
        }
        renderer->WriteSpriteNodeFields(node, chunk.allocator);
        ++chunk.nextNode;
    }
}
