// LevelMenuScreen: one entry of an area's level list. It takes the current area's look, shows the
// level's title and its completion counted up in the palette's bands, or stays locked (levels
// after the first, until the area's key is set). A first tap selects it: the results panel shows
// its saved results and the list scrolls to it; a second tap starts the level.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class MarkerGroup;
class MenuPanelTweens;
class ResultsScreen;
class UIButton;
class UILabel;
class UISprite;

class LevelMenuScreen : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelMenuScreen, VornaEngine::GameBehaviour)
public:
    // Entries sit this far apart in the list; the scroll stops at the last full page.
    static constexpr int32_t kEntrySpacing = 540;
    static constexpr int32_t kScrollLimit = 3309;

    void Start();
    void OnClick();
    void ReplayDetail();
    void ApplyBadgeColour(int32_t percent);
    void ScrollToEntry();
    Managed::Enumerator CountUpRoutine(int32_t target);
    Managed::Enumerator FadeAndLoadRoutine();

    int32_t levelNumber = 1;
    int32_t areaNumber = 0;
    Managed::Ref<System::String> levelKey;
    bool clickable = true;
    Managed::Ref<UISprite> selectionMarker;
    Managed::Ref<UILabel> titleLabel;
    Managed::Ref<UILabel> percentLabel;
    Managed::Ref<UISprite> badge;
    Managed::Ref<UISprite> lockIcon;
    Managed::Ref<UISprite> background;
    Managed::Ref<UIButton> button;
    Managed::Ref<ResultsScreen> results;
    Managed::Ref<MarkerGroup> markerGroup;
    Managed::Ref<MenuPanelTweens> detailAnimator;
    Managed::Ref<VornaEngine::GameObject> screenFader;
};
