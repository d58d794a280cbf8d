// The GUI element tests' scene: a camera with a GUILayer on the 200 x 100 screen, and the game
// objects a case makes, destroyed (and taken out of the element registry) after it.
#pragma once

#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Text/GUIElementRegistry.h"
#include "Runtime/Text/GUILayer.h"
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
