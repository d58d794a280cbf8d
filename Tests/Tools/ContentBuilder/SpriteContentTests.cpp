// The start scene's sprites and static props as the player loads them: the row of sprite
// renderers drawing the generated tile with their tints and flips on the graphics settings'
// sprites material ("Vorna/Sprite"), and the boxes statically batched at build time into one
// combined mesh of which each box draws its own sub-mesh, placed where the box stands.
#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Fixtures/SpriteContent.h"
#include "Tools/ContentBuilder/Fixtures/StaticBatchContent.h"

namespace
{
using SpriteContentTest = BuiltContentTest;
}

TEST_F(SpriteContentTest, TheSpriteRowDrawsTheTileWithItsTintsAndFlipsOnTheSpritesMaterial)
{
    PlayerLoadFirstScene(false);
    const Material* spritesMaterial = dynamic_cast<Material*>(GetGraphicsSettings().GetSpritesDefaultMaterial(0).Get());
    ASSERT_NE(nullptr, spritesMaterial);
    ASSERT_NE(nullptr, spritesMaterial->GetShader());
    EXPECT_STREQ("Vorna/Sprite", spritesMaterial->GetShader()->GetName());
    Transform* row = FindGameObjectByPath(kSpriteRowPath);
    ASSERT_NE(nullptr, row);
    ASSERT_EQ(std::size(kSpriteRow), row->GetChildrenCount());
    for (size_t i = 0; i < row->GetChildrenCount(); ++i)
    {
        auto* renderer = row->GetChild(i).GetGameObject().QueryComponent<SpriteRenderer>();
        ASSERT_NE(nullptr, renderer) << i;
        ASSERT_NE(nullptr, renderer->GetCachedSprite()) << i;
        EXPECT_STREQ(kSpriteTileName, renderer->GetCachedSprite()->GetName());
        EXPECT_EQ(spritesMaterial->GetInstanceID(), renderer->GetMaterialID(0));
        EXPECT_EQ(kSpriteRow[i].tint.g, renderer->GetColor().g) << i;
        EXPECT_EQ(kSpriteRow[i].tint.a, renderer->GetColor().a) << i;
        EXPECT_EQ(kSpriteRow[i].flipX, renderer->GetFlipX()) << i;
        EXPECT_EQ(kSpriteRow[i].flipY, renderer->GetFlipY()) << i;
        // The renderer hands the tile to the shader.
        ASSERT_NE(nullptr, renderer->GetPropertySheet()) << i;
    }
    const Texture2D* tile = row->GetChild(0).GetGameObject().QueryComponent<SpriteRenderer>()->GetCachedSprite()->GetRenderData().texture.Get();
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ(kSpriteTileSize, tile->GetDataWidth());
    EXPECT_EQ(kSpriteTileSize, tile->GetDataHeight());
}

TEST_F(SpriteContentTest, TheStaticBoxesDrawTheirOwnSubMeshesOfOneCombinedMesh)
{
    PlayerLoadFirstScene(false);
    Transform* root = FindGameObjectByPath(kStaticBoxesPath);
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(size_t(kStaticBoxCount), root->GetChildrenCount());
    const Mesh* combined = nullptr;
    for (size_t i = 0; i < root->GetChildrenCount(); ++i)
    {
        GameObject& box = root->GetChild(i).GetGameObject();
        auto* renderer = box.QueryComponent<MeshRenderer>();
        auto* filter = box.QueryComponent<MeshFilter>();
        ASSERT_NE(nullptr, renderer) << i;
        ASSERT_NE(nullptr, filter) << i;
        const Mesh* mesh = filter->GetSharedMesh();
        ASSERT_NE(nullptr, mesh) << i;
        EXPECT_STREQ(kStaticBoxesMeshName, mesh->GetName());
        if (combined == nullptr)
            combined = mesh;
        EXPECT_EQ(combined, mesh) << i;
        ASSERT_TRUE(renderer->IsStaticBatched()) << i;
        ASSERT_EQ(1u, renderer->GetSubsetIndices().size());
        const uint32_t subMesh = renderer->GetSubsetIndices()[0];
        EXPECT_EQ(uint32_t(i), subMesh);
        // The sub-mesh lies where the box stands in the root's space.
        const AABB& bounds = mesh->GetSubMesh(subMesh).localAABB;
        const Vector3f offset = root->GetChild(i).GetLocalPosition();
        EXPECT_NEAR(offset.x, bounds.m_Center.x, 1e-3f) << i;
        EXPECT_NEAR(offset.y, bounds.m_Center.y, 1e-3f) << i;
    }
    ASSERT_NE(nullptr, combined);
    EXPECT_EQ(uint32_t(kStaticBoxCount), combined->GetSubMeshCount());
    EXPECT_FALSE(combined->IsReadable());
}
