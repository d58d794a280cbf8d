// A front-end scene for the main menu's cases: every object the menu finds by name, with the
// toolkit's real tweens (disabled until played), widgets, panels, scroll views and buttons, a
// preview camera, Animation and turntable, garage items with their anchors, the game data's
// garage order and palette, the preview layer in a tag manager and fresh preferences. The menu
// starts through the player loop.
#pragma once

#include <initializer_list>

#include "Game/UI/MainMenu.h"
#include "Tests/Game/TestPreferences.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

class AnimationClip;
class TagManager;
class UITweenBase;

class MainMenuSceneTest : public WorldTest
{
protected:
    static constexpr int32_t kPreviewLayer = 9;
    static constexpr const char kClipName[] = "idle";

    void SetUp() override;
    void TearDown() override;

    // Items 1 … count, shown in the garage order given (ids); the menu and its scene, started.
    MainMenu& BuildMenu(int32_t count, std::initializer_list<int32_t> order);
    // The scene without the menu's start, for cases that set preferences or the screen first.
    MainMenu& BuildMenuUnstarted(int32_t count, std::initializer_list<int32_t> order);
    VornaEngine::GameObject& Named(const char* name);
    template<class T>
    T& Component(const char* name)
    {
        return *Named(name).GetComponent<T>();
    }
    // Which way a tween last played: -1 back, +1 forward (running or moved off its start), 0 not
    // played (or reset to its start and stopped).
    static int32_t PlayedWay(UITweenBase& tween);
    static int32_t StoredPosition();

    MainMenu* m_Menu = nullptr;

private:
    VornaEngine::GameObject& Add(const char* name);
    UITweenBase& AddTween(const char* name);

    TestPreferences m_Preferences;
    TagManager* m_Tags = nullptr;
    AnimationClip* m_Clip = nullptr;
};
