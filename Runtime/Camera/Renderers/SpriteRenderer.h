// The renderer that draws one sprite, tinted by a colour and optionally mirrored in x and y. It
// keeps the resolved sprite and sits in its user list, keeps the sprite's texture (and split
// alpha texture) in its own property sheet and switches the split-alpha keyword on its
// materials. Its nodes carry a reference on the sprite's shared geometry; the draws write that
// geometry into the device's dynamic vertex buffer, one sprite at a time or many transformed on
// job threads into one draw.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Math/ColorRGBA.h"

class Sprite;
class SharedSpriteRenderData;
class ShaderPropertySheet;
struct RenderNodeQueueChunk;
struct SpriteRenderData;

class SpriteRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SpriteRenderer, Renderer, 212)
public:
    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    static void InitializeSpriteRendererClass();
    static void CleanupSpriteRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Added at run time: one material, the graphics settings' sprites material.
    void SmartReset() override;
    void RefreshTransformData() override;
    void RefreshLocalBounds() override;
    // Refuses (with a warning) a renderer with more than one material.
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;

    // Nothing happens for the sprite already set.
    void SetSprite(int32_t spriteInstanceID);
    int32_t GetSpriteID() const { return m_Sprite.GetInstanceID(); }
    Sprite* GetSprite() const;
    Sprite* GetCachedSprite() const { return m_CachedSprite; }
    void UpdateCachedSprite();
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Only stored: nodes written afterwards carry the new tint.
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    bool GetFlipY() const { return m_FlipY; }
    void SetFlip(bool flipX, bool flipY);

    void UpdateMaterialProperties();
    // "_MainTex", "_MainTex_TexelSize" and (when it resolves) "_AlphaTex" from the render data.
    static void SetTextureProperties(ShaderPropertySheet& sheet, const SpriteRenderData& data);
    // One reference for the caller; null without a sprite or without geometry.
    SharedSpriteRenderData* AcquireSharedRenderData() const;

    // The node queue's writers for runs of sprite renderers; the job one defers renderers whose
    // sprite UVs are dirty, whose transform is dirty or whose materials need the main thread.
    static void WriteRenderNodesMainThread(RenderNodeQueueChunk& chunk);
    static void WriteRenderNodesOnJob(RenderNodeQueueChunk& chunk);

private:
    // The sprite's clean-up: the cached pointer goes, m_Sprite stays.
    static void DropDestroyedSprite(Object& user);
    // The record, callbacks and flags of a node that holds the renderer's data and materials.
    void WriteSpriteNodeFields(RenderNode& node, PagedLinearAllocator& allocator) const;

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_FlipX = false;
    bool m_FlipY = false;
    Sprite* m_CachedSprite = nullptr;
    ListNode<Object> m_SpriteUserNode{this};
};
