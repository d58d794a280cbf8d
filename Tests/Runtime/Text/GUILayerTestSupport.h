// The GUI element tests' scene: a camera with a GUILayer on the 200 x 100 screen, and the game
// objects a case makes, destroyed (and taken out of the element registry) after it; and the check
// of an element's stored field names in order, with the meta flags of its own fields.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Text/GUIElementRegistry.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Text/TextTestSupport.h"

class GUILayerTest : public ScreenFontTest
{
protected:
    void SetUp() override
    {
        ScreenFontTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject* cameraObject = NewGameObject("Camera");
        m_Camera = static_cast<Camera*>(AddComponentByClassID(*cameraObject, Camera::kClassID));
        m_Layer = static_cast<GUILayer*>(AddComponentByClassID(*cameraObject, GUILayer::kClassID));
    }
    void TearDown() override
    {
        DestroyGameObjects();
        ScreenFontTest::TearDown();
    }
    GameObject* NewGameObject(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }
    void DestroyGameObjects()
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        m_GameObjects.clear();
        GetGUIElementRegistry()->ApplyPending();
    }

    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
    std::vector<GameObject*> m_GameObjects;
};

// After the behaviour's two fields each of the element's keeps its flags (alignment flags aside).
inline void ExpectStoredFields(const TypeTree& tree, const std::vector<std::pair<const char*, uint32_t>>& fields)
{
    size_t index = 0;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling(), ++index)
    {
        ASSERT_LT(index, fields.size());
        EXPECT_STREQ(fields[index].first, field.GetName());
        if (index >= 2)
        {
            EXPECT_EQ(fields[index].second, field.GetNode().m_MetaFlag & ~uint32_t(kMetaFlagAlignBytes | kMetaFlagAnyChildAligns))
                << fields[index].first;
        }
    }
    EXPECT_EQ(fields.size(), index);
}
