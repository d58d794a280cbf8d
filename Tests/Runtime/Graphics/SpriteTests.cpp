// The sprite asset: its stored form read back byte for byte (with shared mesh data left to its
// other holder), bounds, padding and the two UV rectangles with and without a texture, UVs by
// packing rotation, the dirty flag and its reset for every sprite, and stored indices past the
// vertices clearing the geometry with one error.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/Sprite.h"
#include "TextureTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
class SpriteTest : public TextureTest
{
protected:
    // A 128 x 64 texture and a sprite of a quad in it.
    Sprite& MakeSprite()
    {
        m_Texture = NewTexture();
        EXPECT_TRUE(m_Texture->Allocate(128, 64, kTexFormatRGBA32, 0, 1, -1, nullptr));
        Sprite& sprite = *NewObject<Sprite>();
        sprite.SetName("ramp sign");
        sprite.m_Rect = Rectf(0.0f, 0.0f, 40.0f, 50.0f);
        sprite.m_Border = Vector4f(10.0f, 20.0f, 30.0f, 40.0f);
        sprite.m_Pivot = Vector2f(0.5f, 0.5f);
        sprite.m_Extrude = 1;
        SpriteRenderData& data = sprite.GetRenderData();
        data.texture = m_Texture;
        data.textureRect = Rectf(10.0f, 20.0f, 30.0f, 40.0f);
        data.textureRectOffset = Vector2f(4.0f, 6.0f);
        SharedSpriteRenderData& shared = data.GetWritableSharedData();
        const Vector3f corners[] = {{-0.2f, -0.25f, 0.0f}, {0.2f, -0.25f, 0.0f}, {0.2f, 0.25f, 0.0f}, {-0.2f, 0.25f, 0.0f}};
        for (const Vector3f& corner : corners)
            shared.vertices.push_back(SpriteVertex{corner, Vector2f(0.0f, 0.0f)});
        for (uint16_t index : {0, 1, 2, 0, 2, 3})
            shared.indices.push_back(index);
        return sprite;
    }

    Texture2D* m_Texture = nullptr;
};

TEST_F(SpriteTest, TheStoredFormReadsBackByteForByteAndLeavesSharedDataToItsOtherHolder)
{
    Sprite& sprite = MakeSprite();
    const std::vector<uint8_t> bytes = WriteObject(sprite);
    Sprite& read = *NewObject<Sprite>();
    SharedSpriteRenderData* held = read.GetRenderData().RetainSharedData();
    ReadObject(read, bytes);
    EXPECT_EQ(bytes, WriteObject(read));
    EXPECT_EQ(4u, read.GetRenderData().GetSharedData().vertices.size());
    EXPECT_EQ(6u, read.GetRenderData().GetSharedData().indices.size());
    EXPECT_EQ(40.0f, read.m_Border.w);
    EXPECT_TRUE(held->vertices.empty());
    held->Release(kMemSprites);
    // Read data has its UVs still to compute.
    EXPECT_TRUE(read.GetRenderData().IsUVDirty());
    const TypeTree tree = BuildTypeTree(sprite);
    Sprite& converted = *NewObject<Sprite>();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(converted, tree, buffer);
    EXPECT_EQ(bytes, WriteObject(converted));
}

TEST_F(SpriteTest, BoundsPaddingAndTheTwoUVRectangles)
{
    Sprite& sprite = MakeSprite();
    sprite.m_Rect = Rectf(0.0f, 0.0f, 200.0f, 100.0f);
    for (bool flip : {false, true})
    {
        const AABB bounds = sprite.GetBounds(Vector2f(0.0f, 0.0f), flip, false);
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), bounds.m_Center);
        EXPECT_EQ(Vector3f(1.0f, 0.5f, 0.1f), bounds.m_Extent);
    }
    sprite.m_Rect = Rectf(0.0f, 0.0f, 40.0f, 50.0f);
    EXPECT_EQ(Vector4f(4.0f, 6.0f, 6.0f, 4.0f), sprite.GetPadding());
    EXPECT_EQ(Vector4f(10.0f / 128.0f, 20.0f / 64.0f, 40.0f / 128.0f, 60.0f / 64.0f), sprite.GetOuterUV());
    // Inner: borders less the offset on the left and bottom, less the padding on the right and top.
    EXPECT_EQ(Vector4f(16.0f / 128.0f, 34.0f / 64.0f, 16.0f / 128.0f, 24.0f / 64.0f), sprite.GetInnerUV());

    sprite.GetRenderData().texture = PPtr<Texture2D>();
    EXPECT_EQ(Vector4f(0.0f, 0.0f, 1.0f, 1.0f), sprite.GetOuterUV());
    EXPECT_EQ(Vector4f(0.0f, 0.0f, 1.0f, 1.0f), sprite.GetInnerUV());
    // Without a texture the UVs wait.
    sprite.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    EXPECT_TRUE(sprite.GetRenderData().IsUVDirty());
}

TEST_F(SpriteTest, UVsFollowThePackingRotationAndAreMarkedForRecomputingTogether)
{
    Sprite& sprite = MakeSprite();
    SpriteRenderData& data = sprite.GetRenderData();
    data.uvTransform = Vector4f(100.0f, 30.0f, 100.0f, 40.0f);
    const Vector3f corner(0.2f, -0.25f, 0.0f);
    // (x * sx + ox) / W and (y * sy + oy) / H; mirrored about the packed rectangle.
    const float ub = (0.2f * 100.0f + 30.0f) / 128.0f, vb = (-0.25f * 100.0f + 40.0f) / 64.0f;
    const float lx = 4.0f + 30.0f + 30.0f - 40.0f * 0.5f, ly = 6.0f + 40.0f + 40.0f - 50.0f * 0.5f;
    const float mu = (lx - 30.0f) / 128.0f + lx / 128.0f - ub, mv = (ly - 40.0f) / 64.0f + ly / 64.0f - vb;
    const struct
    {
        uint32_t rotation;
        Vector2f uv;
    } cases[] = {
        {kSpriteRotationNone, {ub, vb}},
        {kSpriteRotationFlipHorizontal, {mu, vb}},
        {kSpriteRotationFlipVertical, {ub, mv}},
        {kSpriteRotation180, {mu, mv}},
        {kSpriteRotationSwapAxes, {(-0.25f * 100.0f + 30.0f) / 128.0f, (0.2f * 100.0f + 40.0f) / 64.0f}},
        {5, {7.0f, 7.0f}},
    };
    for (const auto& c : cases)
    {
        data.settingsRaw = c.rotation << 2;
        data.GetWritableSharedData().vertices[1].uv = Vector2f(7.0f, 7.0f);
        EXPECT_TRUE(data.UpdateUVs(true, sprite.m_Pivot, sprite.m_Rect)) << c.rotation;
        EXPECT_EQ(c.uv, data.GetSharedData().vertices[1].uv) << c.rotation;
        EXPECT_EQ(corner, data.GetSharedData().vertices[1].pos);
    }
    EXPECT_FALSE(data.IsUVDirty());
    EXPECT_FALSE(data.UpdateUVs(false, sprite.m_Pivot, sprite.m_Rect));
    Sprite::InvalidateAllRenderData();
    EXPECT_TRUE(data.IsUVDirty());
}

TEST_F(SpriteTest, AStoredIndexPastTheVerticesClearsTheGeometryWithOneError)
{
    Sprite& sprite = MakeSprite();
    sprite.GetRenderData().GetWritableSharedData().indices[4] = 4;
    const std::vector<uint8_t> bytes = WriteObject(sprite);
    Sprite& read = *NewObject<Sprite>();
    GraphicsOutputCapture capture;
    ReadObject(read, bytes);
    EXPECT_TRUE(read.GetRenderData().GetSharedData().vertices.empty());
    EXPECT_TRUE(read.GetRenderData().GetSharedData().indices.empty());
    size_t errors = 0;
    for (const std::string& line : capture.Logs())
        errors += line == "Sprite 'ramp sign' has an index past its 4 vertices: its geometry is cleared." ? 1 : 0;
    EXPECT_EQ(1u, errors);
}
}
