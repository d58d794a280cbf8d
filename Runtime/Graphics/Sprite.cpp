/*
 * Holds a sprite's rectangles, geometry and texture links, and derives texture coordinates, bounds
 * and padding from them. The geometry sits in a reference-counted record that others may retain,
 * so writers first obtain a private copy. Loading reads the fields, drops geometry with bad
 * indices and marks the UVs dirty; AwakeFromLoad then computes them, as that step needs the
 * texture. Objects using a sprite link themselves into its user list and are reported through a
 * hook when the sprite goes away.
 */
#include "Runtime/Graphics/Sprite.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace spritetransfer
{
IMPLEMENT_OBJECT_SERIALIZE(Sprite, s_SpriteTransfer);
// One hook serves all sprites, so setting it replaces the previous one. While it is null, users
// are unlinked without notice.
Sprite::UserDropHook s_UserDropHook = nullptr;
}

IMPLEMENT_OBJECT_CLASS(Sprite, &Sprite::InitializeSpriteClass, nullptr, &Sprite::CleanupSpriteClass)

SharedSpriteRenderData::SharedSpriteRenderData() : vertices(kMemSprites), indices(kMemSprites)
{
}

// The base is default-constructed, not copied, so the new record starts with its own reference
// count instead of the source's.
SharedSpriteRenderData::SharedSpriteRenderData(const SharedSpriteRenderData& other)
    : ThreadSharedObject(), vertices(other.vertices), indices(other.indices)
{
}

// uvTransform holds x scale, x offset, y scale and y offset, here the identity. The shared record
// is made at once, which lets the other methods use m_Shared without a null test.
SpriteRenderData::SpriteRenderData()
    : atlasRectOffset(-1.0f, -1.0f), uvTransform(1.0f, 0.0f, 1.0f, 0.0f), m_Shared(VORNA_NEW(SharedSpriteRenderData, kMemSprites)())
{
}

SpriteRenderData::~SpriteRenderData()
{
    m_Shared->Release(kMemSprites);
}

SharedSpriteRenderData& SpriteRenderData::GetWritableSharedData()
{
    // A sole holder writes in place. Otherwise the copy is made before the old reference is given
    // up, since that release could free the source. References taken earlier from the shared
    // record may then point at the old one.
    if (m_Shared->GetRefCount() > 1)
    {
        SharedSpriteRenderData* copy = VORNA_NEW(SharedSpriteRenderData, kMemSprites)(*m_Shared);
        m_Shared->Release(kMemSprites);
        m_Shared = copy;
    }
    return *m_Shared;
}

SharedSpriteRenderData* SpriteRenderData::RetainSharedData() const
{
    // The caller owns this reference and must release it. While it is held, a write to the sprite
    // goes to a new copy.
    m_Shared->AddRef();
    return m_Shared;
}

template<class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    // Reading fills a private copy: another holder keeps what it had.
    SharedSpriteRenderData& shared = transfer.IsReading() ? GetWritableSharedData() : *m_Shared;
    transfer.Transfer(shared.vertices, "vertices");
    transfer.Transfer(shared.indices, "indices");
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(atlasRectOffset, "atlasRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform");
    // Nothing is computed here; the flag makes the next UpdateUVs do the work.
    if (transfer.IsReading())
        m_UVDirty = true;
}

bool SpriteRenderData::UpdateUVs(bool force, const Vector2f& pivot, const Rectf& rect)
{
    if (!m_UVDirty && !force)
        return false;
    const Texture2D* source = texture.Get();
    // The dirty flag is still set at this point, so a later call tries again once the texture is
    // there.
    if (source == nullptr)
        return false;
    const uint32_t rotation = GetPackingRotation();
    SharedSpriteRenderData& shared = GetWritableSharedData();
    m_UVDirty = false;
    // Values past the last known rotation leave the UVs untouched but still count as done, so they
    // are not retried.
    if (rotation > kSpriteRotationSwapAxes)
        return true;
    const float width = float(source->GetGPUWidth());
    const float height = float(source->GetGPUHeight());
    const float sx = uvTransform.x, ox = uvTransform.y, sy = uvTransform.z, oy = uvTransform.w;
    // lx and ly are the right and top edges of the packed rectangle in texture pixels, found from
    // the pivot and the transform's offsets.
    const float lx = textureRectOffset.x + textureRect.width + ox - rect.width * pivot.x;
    const float ly = textureRectOffset.y + textureRect.height + oy - rect.height * pivot.y;
    for (SpriteVertex& vertex : shared.vertices)
    {
        const float x = vertex.pos.x, y = vertex.pos.y;
        const float ub = (x * sx + ox) / width;
        const float vb = (y * sy + oy) / height;
        // Left edge plus right edge minus the coordinate mirrors it inside the rectangle. With
        // texture width 100, rectangle and sprite width 20, no trim, pivot 0.5, scale 1 and ox 50,
        // lx is 60. A vertex at x -10 has ub 0.4 and mirrors to 0.6.
        const float mirroredU = (lx - textureRect.width) / width + lx / width - ub;
        const float mirroredV = (ly - textureRect.height) / height + ly / height - vb;
        switch (rotation)
        {
            case kSpriteRotationNone: vertex.uv = Vector2f(ub, vb); break;
            case kSpriteRotationFlipHorizontal: vertex.uv = Vector2f(mirroredU, vb); break;
            case kSpriteRotationFlipVertical: vertex.uv = Vector2f(ub, mirroredV); break;
            case kSpriteRotation180: vertex.uv = Vector2f(mirroredU, mirroredV); break;
            // Swapped axes: y takes the x scale and offset and x those of y. With scales of 1, ox
            // 10 and oy 20, vertex (1, 2) lands on texture pixel (12, 21).
            default: vertex.uv = Vector2f((y * sx + ox) / width, (x * sy + oy) / height); break;
        }
    }
    return true;
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    MakeEmptyList(m_Users);
}

Sprite::~Sprite()
{
    ReleaseUsers();
}

void Sprite::CleanupBeforeDestroy()
{
    // The destructor does this again, which is harmless because the list is then empty.
    ReleaseUsers();
    NamedObject::CleanupBeforeDestroy();
}

void Sprite::ReleaseUsers()
{
    // The first node is fetched anew each turn and unlinked before the hook runs, so a hook may
    // remove other users. It must not add the same user back to this sprite, or the loop would not
    // end.
    while (!IsListEmpty(m_Users))
    {
        auto* node = static_cast<ListNode<Object>*>(m_Users.next);
        node->RemoveFromList();
        if (spritetransfer::s_UserDropHook != nullptr && node->owner != nullptr)
            spritetransfer::s_UserDropHook(*node->owner);
    }
}

void Sprite::AddUser(ListNode<Object>& node)
{
    // A node belongs to one list at a time, so leaving the old one first lets a user switch
    // sprites with a single call.
    node.RemoveFromList();
    node.InsertBefore(*m_Users.next);
}

void Sprite::SetUserDropHook(UserDropHook hook)
{
    spritetransfer::s_UserDropHook = hook;
}

void Sprite::InitializeSpriteClass()
{
    RegisterObjectTransferFunctions(kClassID, &spritetransfer::s_SpriteTransfer);
}

void Sprite::CleanupSpriteClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

template<class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Pivot, "m_Pivot");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon");
    transfer.Align();
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    // Has to follow the transfer of m_RD, since it compares the indices with the vertices just
    // read.
    if (transfer.IsReading())
        ClearGeometryWithBadIndices();
}

void Sprite::ClearGeometryWithBadIndices()
{
    const SharedSpriteRenderData& shared = m_RD.GetSharedData();
    for (uint16_t index : shared.indices)
    {
        // With 4 vertices, indices 0 to 3 pass and a 4 clears everything. Vertices and indices go
        // together, so no partial mesh remains.
        if (index < shared.vertices.size())
            continue;
        ErrorStringObject(FormatString("Sprite '%s' has an index past its %u vertices: its geometry is cleared.", GetName(),
                                       unsigned(shared.vertices.size()))
                              .c_str(),
                          GetInstanceID());
        SharedSpriteRenderData& writable = m_RD.GetWritableSharedData();
        writable.vertices.clear();
        writable.indices.clear();
        // The search must stop here, because the array it walks may just have been emptied.
        return;
    }
}

void Sprite::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Not forced, so it costs nothing when neither loading nor InvalidateAllRenderData has marked
    // the UVs.
    m_RD.UpdateUVs(false, m_Pivot, m_Rect);
}

AABB Sprite::GetBounds(const Vector2f& position, bool flipX, bool flipY) const
{
    const Vector2f size(m_Rect.width / m_PixelsToUnits, m_Rect.height / m_PixelsToUnits);
    const Vector2f offset(m_Offset.x / m_PixelsToUnits, m_Offset.y / m_PixelsToUnits);
    float centerX = position.x - offset.x;
    float centerY = position.y - offset.y;
    // The whole centre is negated, position included: position 2 with offset 0.5 gives 1.5, and
    // -1.5 when flipped. The extents are the same either way.
    if (flipX)
        centerX = -centerX;
    if (flipY)
        centerY = -centerY;
    return AABB(Vector3f(centerX, centerY, 0.0f), Vector3f(size.x * 0.5f, size.y * 0.5f, 0.1f));
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& rect = m_RD.textureRect;
    const Vector2f& offset = m_RD.textureRectOffset;
    // Order is left, bottom, right, top. A sprite 100 wide with a packed width of 80 at offset 5
    // has 5 on the left and 100 - 85 = 15 on the right.
    return Vector4f(offset.x, offset.y, m_Rect.width - (offset.x + rect.width), m_Rect.height - (offset.y + rect.height));
}

bool Sprite::GetTextureSizeForUVs(float& width, float& height) const
{
    const Texture2D* source = m_RD.texture.Get();
    // Both outputs keep their values on failure; the UV getters then answer with the full range
    // from 0 to 1.
    if (source == nullptr)
        return false;
    const bool unscaled = source->HasUnscaledTexture();
    width = float(unscaled ? source->GetDataWidth() : source->GetGPUWidth());
    height = float(unscaled ? source->GetDataHeight() : source->GetGPUHeight());
    return true;
}

Vector4f Sprite::GetOuterUV() const
{
    float width = 0.0f, height = 0.0f;
    if (!GetTextureSizeForUVs(width, height))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& r = m_RD.textureRect;
    return Vector4f(r.x / width, r.y / height, (r.x + r.width) / width, (r.y + r.height) / height);
}

Vector4f Sprite::GetInnerUV() const
{
    float width = 0.0f, height = 0.0f;
    if (!GetTextureSizeForUVs(width, height))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& r = m_RD.textureRect;
    const Vector2f& offset = m_RD.textureRectOffset;
    const Vector4f padding = GetPadding();
    // Borders count from the untrimmed sprite's edges, so the trimmed part is taken off each. With
    // r.x 0, width 80, offset 5 and right padding 15, a left border of 12 lands at 7 and a right
    // border of 20 at 80 - 5 = 75.
    return Vector4f((r.x + m_Border.x - offset.x) / width, (r.y + m_Border.y - offset.y) / height,
                    (r.x + r.width - (m_Border.z - padding.z)) / width, (r.y + r.height - (m_Border.w - padding.w)) / height);
}

void Sprite::InvalidateAllRenderData()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindObjectsOfType(kClassID, sprites, false);
    // This only marks the sprites; their UVs keep the old values until UpdateUVs is next called on
    // them.
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->m_RD.SetUVDirty();
}
