// A rectangle of a texture made into a small textured mesh for 2D drawing: where it lies in its
// texture (possibly packed into an atlas, flipped or rotated there), its size and pivot in
// pixels, pixels per world unit, nine-slice borders, and the mesh covering it. The mesh data is
// shared with the render thread and copied on write.
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture2D;

struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    // Stored without uv since version 2; version 1 carried it after pos.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(pos, "pos");
        if (transfer.IsOldVersion(1))
            transfer.Transfer(uv, "uv");
    }
};

class SharedSpriteRenderData : public ThreadSharedObject
{
public:
    SharedSpriteRenderData();
    SharedSpriteRenderData(const SharedSpriteRenderData& other);

    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
};

enum SpritePackingRotation : uint32_t
{
    kSpriteRotationNone = 0,
    kSpriteRotationFlipHorizontal = 1,
    kSpriteRotationFlipVertical = 2,
    kSpriteRotation180 = 3,
    kSpriteRotationSwapAxes = 4,
};

struct SpriteRenderData
{
    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData&) = delete;
    SpriteRenderData& operator=(const SpriteRenderData&) = delete;

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Packed into an atlas, but not as a rectangle (low two packing bits 1).
    bool IsTightlyPacked() const { return (settingsRaw & 3u) == 1u; }
    uint32_t GetPackingRotation() const { return (settingsRaw >> 2) & 15u; }

    const SharedSpriteRenderData& GetSharedData() const { return *m_Shared; }
    // The data for writing: a private copy first when another holder shares it.
    SharedSpriteRenderData& GetWritableSharedData();
    // One more reference for a reader (the render thread), released with label kMemSprite.
    SharedSpriteRenderData* RetainSharedData() const;

    // When dirty (or forced) and the texture resolves: the vertices' UVs from the texture's
    // size, the packing rotation, the pivot and the rectangle; true when they were computed.
    bool UpdateUVs(bool force, const Vector2f& pivot, const Rectf& rect);
    bool IsUVDirty() const { return m_UVDirty; }
    void SetUVDirty() { m_UVDirty = true; }

    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect;
    Vector2f textureRectOffset;
    Vector2f atlasRectOffset;
    uint32_t settingsRaw = 0;
    Vector4f uvTransform;

private:
    bool m_UVDirty = true;
    SharedSpriteRenderData* m_Shared;
};

class Sprite : public NamedObject
{
    DECLARE_OBJECT_CLASS(Sprite, NamedObject, 213)
public:
    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeSpriteClass();
    static void CleanupSpriteClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Every user is unlinked and told through the drop hook.
    void CleanupBeforeDestroy() override;

    // Renderers drawing this sprite link themselves in at the head of the list.
    void AddUser(ListNode<Object>& node);
    using UserDropHook = void (*)(Object& user);
    // What a user hears when the sprite goes away (installed by the sprite renderer's class).
    static void SetUserDropHook(UserDropHook hook);

    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }

    // Centred on position less the offset, the rectangle's size in world units; a flip mirrors
    // that axis; z spans -0.1..0.1.
    AABB GetBounds(const Vector2f& position, bool flipX, bool flipY) const;
    // Left, bottom, right and top padding of the texture rectangle inside the sprite's rectangle.
    Vector4f GetPadding() const;
    // The texture rectangle (and the one inside the borders) in texture UVs; (0, 0, 1, 1)
    // without a texture.
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;
    // Marks every loaded sprite's UVs for recomputing (texture sizes changed).
    static void InvalidateAllRenderData();

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    Vector2f m_Pivot;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    bool m_IsPolygon = false;

private:
    // The texture's size for UVs: the data size for an unscaled texture, else the device's.
    bool GetTextureSizeForUVs(float& width, float& height) const;
    // Stored indices at or past the vertex count would make draws read past the vertices.
    void ClearGeometryWithBadIndices();
    // Unlinks every user, telling each through the drop hook.
    void ReleaseUsers();

    SpriteRenderData m_RD;
    ListElement m_Users;
};
