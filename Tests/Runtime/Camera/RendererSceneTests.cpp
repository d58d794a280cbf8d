// The renderer scene: dense removal with renumbering, removals deferred while locked and applied
// highest first, invalid handles, dirty bounds, and the visibility bytes (one became-visible per
// frame however many cameras see a node, invisible at the start of the second frame after).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
class SceneTestRenderer : public BaseRenderer
{
public:
    explicit SceneTestRenderer(int id) : BaseRenderer(0), m_ID(id) {}
    uint32_t GetLayer() const override { return 3; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterialID(int32_t) const override { return 0; }
    void UpdateTransformInfo() override { m_RenderData.worldAABB = AABB(Vector3f(float(m_ID), 0, 0), Vector3f(1, 1, 1)); }
    void RendererBecameVisible() override { ++becameVisible; }
    void RendererBecameInvisible() override { ++becameInvisible; }

    int m_ID;
    int becameVisible = 0;
    int becameInvisible = 0;
};

class RendererSceneTest : public testing::Test
{
protected:
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Renderers.push_back(std::make_unique<SceneTestRenderer>(i));
            EXPECT_EQ(i, m_Scene.AddRenderer(m_Renderers.back().get(), 3, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))));
        }
    }
    std::vector<int> Order()
    {
        std::vector<int> ids;
        for (size_t i = 0; i < m_Scene.GetNodeCount(); ++i)
            ids.push_back(static_cast<SceneTestRenderer*>(m_Scene.GetNode(int32_t(i)).renderer)->m_ID);
        return ids;
    }
    void Cull(std::vector<int32_t> visible)
    {
        CullingOutput output;
        output.visibleDynamic = visible.data();
        output.visibleDynamicCount = visible.size();
        m_Scene.OnCullingFinished(output);
    }

    RendererScene m_Scene;
    std::vector<std::unique_ptr<SceneTestRenderer>> m_Renderers;
};

TEST_F(RendererSceneTest, RemovalMovesTheLastNodeIntoTheHole)
{
    Fill(5);
    EXPECT_EQ(m_Renderers[3].get(), m_Scene.RemoveRenderer(3));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4}), Order());
    m_Scene.RemoveRenderer(3);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Order());
    EXPECT_EQ(3u, m_Scene.GetDynamicRendererCount());
}

TEST_F(RendererSceneTest, RemovalsWhileLockedWaitAndGoHighestFirst)
{
    Fill(5);
    m_Scene.LockForRendering(true);
    m_Scene.RemoveRenderer(1);
    m_Scene.RemoveRenderer(4);
    EXPECT_EQ(5u, m_Scene.GetNodeCount());
    EXPECT_EQ(1, m_Scene.GetNode(1).pendingRemoval);
    // The node keeps no pointer to a renderer that may be destroyed before the removal applies.
    EXPECT_EQ(nullptr, m_Scene.GetNode(4).renderer);
    m_Scene.LockForRendering(false);
    m_Scene.EndCameraRender();
    ASSERT_EQ(3u, m_Scene.GetNodeCount());
    EXPECT_EQ(0, static_cast<SceneTestRenderer*>(m_Scene.GetNode(0).renderer)->m_ID);
    EXPECT_EQ(3, static_cast<SceneTestRenderer*>(m_Scene.GetNode(1).renderer)->m_ID);
    EXPECT_EQ(2, static_cast<SceneTestRenderer*>(m_Scene.GetNode(2).renderer)->m_ID);
}

TEST_F(RendererSceneTest, InvalidHandlesAreReported)
{
    Fill(2);
    for (int32_t handle : {-1, 2})
    {
        LogCapture log;
        EXPECT_EQ(nullptr, m_Scene.RemoveRenderer(handle));
        ASSERT_EQ(1u, log.messages.size()) << handle;
        EXPECT_EQ("Invalid SceneHandle", log.messages[0]);
    }
    EXPECT_EQ(2u, m_Scene.GetNodeCount());
}

TEST_F(RendererSceneTest, DirtyBoundsAreRefreshedOnceAndFollowAMove)
{
    Fill(3);
    m_Scene.MarkBoundsDirty(2);
    m_Scene.MarkBoundsDirty(2);
    // Node 2 moves to handle 0 and stays marked there.
    m_Scene.RemoveRenderer(0);
    EXPECT_EQ(1, m_Scene.GetNode(0).boundsDirty);
    m_Scene.UpdateDirtyBounds();
    EXPECT_EQ(0, m_Scene.GetNode(0).boundsDirty);
    EXPECT_EQ(2.0f, m_Scene.GetBounds(0).m_Center.x);
    EXPECT_EQ(0.0f, m_Scene.GetBounds(1).m_Center.x);
}

TEST_F(RendererSceneTest, VisibilityIsToldOncePerFrameAndInvisibleTwoFramesLater)
{
    Fill(2);
    // Frame n: two cameras see node 0, one of them also node 1.
    Cull({0});
    Cull({0, 1});
    EXPECT_EQ(1, m_Renderers[0]->becameVisible);
    EXPECT_EQ(1, m_Renderers[1]->becameVisible);
    // Frame n + 1: only node 1 is seen; nobody is told anything new.
    m_Scene.EndFrameVisibility();
    EXPECT_EQ(0, m_Renderers[0]->becameInvisible);
    Cull({1});
    EXPECT_EQ(1, m_Renderers[1]->becameVisible);
    // Frame n + 2 starts: node 0, last seen in frame n, is invisible now.
    m_Scene.EndFrameVisibility();
    EXPECT_EQ(1, m_Renderers[0]->becameInvisible);
    EXPECT_EQ(0, m_Renderers[1]->becameInvisible);
    m_Scene.EndFrameVisibility();
    EXPECT_EQ(1, m_Renderers[1]->becameInvisible);
    EXPECT_EQ(1, m_Renderers[0]->becameInvisible);
}

TEST_F(RendererSceneTest, AMovedNodeKeepsItsVisibilityHistory)
{
    Fill(3);
    Cull({2});
    m_Scene.EndFrameVisibility();
    m_Scene.RemoveRenderer(0);
    // Seen again in the next frame: no second became-visible.
    Cull({0});
    EXPECT_EQ(1, m_Renderers[2]->becameVisible);
}

TEST_F(RendererSceneTest, ReleasingOcclusionDataDropsPlaceholders)
{
    Fill(2);
    m_Scene.AddRenderer(nullptr, 0, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
    m_Scene.AddRenderer(nullptr, 0, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
    m_Scene.RequestPreparation();
    m_Scene.BeginCameraRender();
    EXPECT_EQ((std::vector<int>{0, 1}), Order());
    EXPECT_EQ(-1, m_Scene.GetNode(0).occlusionIndex);
}
}
