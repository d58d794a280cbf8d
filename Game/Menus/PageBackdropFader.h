// PageBackdropFader: cross-fades the level-select backdrop to the texture of the area page the
// pages panel springs to (pages 1–4 by the spring's target x), over two stacked texture widgets.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class SpringPanel;
class UITexture;

namespace VornaEngine
{
class Texture;
}

class PageBackdropFader : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PageBackdropFader, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();
    // The page of a spring target x; the current page where x passes the last one.
    int32_t PageAt(float x) const;

    Managed::Ref<VornaEngine::GameObject> frontObject;
    Managed::Ref<VornaEngine::GameObject> backObject;
    Managed::Ref<UITexture> frontTexture;
    Managed::Ref<UITexture> backTexture;
    Managed::Ref<VornaEngine::Texture> pageTexture1;
    Managed::Ref<VornaEngine::Texture> pageTexture2;
    Managed::Ref<VornaEngine::Texture> pageTexture3;
    Managed::Ref<VornaEngine::Texture> pageTexture4;
    Managed::Ref<SpringPanel> pagesSpring;
    // 1 while the front widget shows, 2 while the back one does.
    int32_t layerState = 1;
    int32_t currentPage = 1;
    int32_t shownPage = 1;
};
