// Mesh-renderer pixel tests' fixture: the mesh GLES fixture with a job system, renderers written
// through a render-node queue as visible nodes, and a draw of every node (each its first slot's
// sub-mesh) read back at every fourth pixel.
#pragma once

#include <memory>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Mesh/opengles/MeshGLESFixture.h"

namespace meshrendererglestest
{
class MeshRendererGLESTest : public meshglestest::MeshGLESTest
{
protected:
    // Jobs are acquired after the graphics setup and released before its teardown.
    void SetUp() override
    {
        MeshGLESTest::SetUp();
        m_Jobs.Acquire();
    }
    // The queue goes first, while the renderers its nodes were written from still exist. The dirty
    // pass runs after the objects are destroyed and before the job system is released.
    void TearDown() override
    {
        m_Queue.reset();
        for (GameObject* object : m_Objects)
            DestroyObjectHighLevel(object);
        RendererScene::ForEachDirty(true);
        m_Jobs.Release();
        MeshGLESTest::TearDown();
    }

    // One visible renderer of the mesh, written into a fresh queue.
    const RenderNodeQueue& WriteNode(Mesh& mesh)
    {
        GameObject* gameObject = CreateGameObject("drawn");
        m_Objects.push_back(gameObject);
        auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
        renderer.SetSharedMesh(mesh.GetInstanceID());
        m_SceneNode.renderer = &renderer;
        // The bounds and the visible index can be locals because the queue is completed before
        // this method returns.
        const AABB bounds = AABB::zero;
        int32_t visible = 0;
        ScenePartList groups[kScenePartCount];
        VisibleNodeList lists[kScenePartCount];
        groups[kScenePartDynamic] = ScenePartList{&bounds, &m_SceneNode, 1};
        lists[kScenePartDynamic] = VisibleNodeList{&visible, 1};
        m_Queue = std::make_unique<RenderNodeQueue>(kMemRenderer);
        CompleteRenderNodeQueue(PrepareRenderNodeQueue(*m_Queue, groups, lists, kRenderNodeQueueForCamera));
        return *m_Queue;
    }

    // Every listed renderer written into a fresh queue, all visible.
    const RenderNodeQueue& WriteNodes(const std::vector<MeshRenderer*>& renderers)
    {
        // Assigning starts from default nodes, so nothing from an earlier call is left in the
        // list.
        m_SceneNodes.assign(renderers.size(), RendererSceneNode());
        for (size_t i = 0; i < renderers.size(); ++i)
            m_SceneNodes[i].renderer = renderers[i];
        m_BoundsList.assign(renderers.size(), AABB::zero);
        m_VisibleList.clear();
        // The identity list 0, 1, 2 and so on: culling is bypassed and every renderer counts as
        // visible.
        for (size_t i = 0; i < renderers.size(); ++i)
            m_VisibleList.push_back(int32_t(i));
        ScenePartList groups[kScenePartCount];
        VisibleNodeList lists[kScenePartCount];
        groups[kScenePartDynamic] = ScenePartList{m_BoundsList.data(), m_SceneNodes.data(), uint32_t(renderers.size())};
        lists[kScenePartDynamic] = VisibleNodeList{m_VisibleList.data(), uint32_t(renderers.size())};
        // A new queue for each call, so that nodes do not pile up over several draws.
        m_Queue = std::make_unique<RenderNodeQueue>(kMemRenderer);
        CompleteRenderNodeQueue(PrepareRenderNodeQueue(*m_Queue, groups, lists, kRenderNodeQueueForCamera));
        return *m_Queue;
    }
    // Draws every node of the renderers (each its first slot's sub-mesh) on black and reads
    // every fourth pixel back.
    std::vector<glestest::Texel> DrawAndRead(const std::vector<MeshRenderer*>& renderers, const VertexInputBindings& pass)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const RenderNodeQueue& queue = WriteNodes(renderers);
        // The loop pairs node n with renderers[n], which holds only if every renderer gave exactly
        // one node, in list order.
        EXPECT_EQ(uint32_t(renderers.size()), queue.GetNodeCount());
        for (uint32_t n = 0; n < queue.GetNodeCount(); ++n)
        {
            const RenderNode& node = queue.GetNode(n);
            // The world matrix is device state, so it has to be set before each node's draw;
            // otherwise a mesh would appear at the previous node's place.
            Device().SetWorldMatrixWithTransformType(node.localToWorld, node.transformType);
            // The first slot's subset index selects the sub-mesh, which for a statically batched
            // renderer need not be 0.
            node.draw(queue, n, pass, renderers[n]->GetSubsetIndex(0));
        }
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
        std::vector<glestest::Texel> texels;
        // Starts at 2 and steps by 4, which gives 16 samples per axis, the last at 62.
        for (int32_t y = 2; y < 64; y += 4)
            for (int32_t x = 2; x < 64; x += 4)
                texels.push_back(Read(x, y));
        return texels;
    }

    MainJobSystemForTests m_Jobs;
    std::vector<GameObject*> m_Objects;
    // These three lists are rebuilt together by WriteNodes and must have equal lengths, since the
    // scene part takes a single count for nodes and bounds.
    std::vector<RendererSceneNode> m_SceneNodes;
    std::vector<AABB> m_BoundsList;
    std::vector<int32_t> m_VisibleList;
    // Used by WriteNode alone, which needs just one scene node.
    RendererSceneNode m_SceneNode;
    std::unique_ptr<RenderNodeQueue> m_Queue;
};
}
