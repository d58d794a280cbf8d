/*
 * Start looks up two stacked texture widgets and the spring that moves the pages. Each Update
 * turns the spring's target into a page number and does nothing more until that differs from the
 * page last shown. A change loads the new texture into the hidden widget and fades only the front
 * one, out or in, so the back one is either covered or revealed. layerState records which of the
 * two is showing and flips with each change.
 */
#include "Game/Menus/PageBackdropFader.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/UI/UITexture.h"

using gamerequire::Require;
namespace Screens = GameNames::SelectScreens;

void PageBackdropFader::Start()
{
    frontObject = gamefind::FindObject(Screens::kBackdropFront);
    backObject = gamefind::FindObject(Screens::kBackdropBack);
    frontTexture = Require(frontObject).GetComponent<UITexture>();
    backTexture = Require(backObject).GetComponent<UITexture>();
    pagesSpring = Require(gamefind::FindObject(Screens::kPagesPanel)).GetComponent<SpringPanel>();
}

int32_t PageBackdropFader::PageAt(float x) const
{
    if (x > -1.0f)
        return 1;
    // The bounds are strict and tested from right to left: -600 fails the first two and gives page
    // 3, and exactly -560 gives 3 as well.
    if (x > -560.0f)
        return 2;
    if (x > -1150.0f)
        return 3;
    if (x > -1700.0f)
        return 4;
    return currentPage;
}

void PageBackdropFader::Update()
{
    currentPage = PageAt(Require(pagesSpring).target.x);
    if (currentPage == shownPage)
        return;
    // PageAt returns 1 to 4, or currentPage, which starts at 1, so the index below stays within 0
    // to 3.
    VornaEngine::Texture* pages[] = {pageTexture1.Get(), pageTexture2.Get(), pageTexture3.Get(), pageTexture4.Get()};
    VornaEngine::Texture* texture = pages[currentPage - 1];
    if (layerState == 1)
    {
        // Alpha runs from 1 to 0 in half a second, uncovering the back widget, which receives the
        // new texture in the same call.
        Require(TweenAlpha::Begin(frontObject.Get(), 0.5f, 0.0f)).from = 1.0f;
        Require(backTexture).SetMainTexture(texture);
        layerState = 2;
    }
    else if (layerState == 2)
    {
        Require(TweenAlpha::Begin(frontObject.Get(), 0.5f, 1.0f)).from = 0.0f;
        Require(frontTexture).SetMainTexture(texture);
        layerState = 1;
    }
    shownPage = currentPage;
}

VORNA_CLASS_BEGIN(PageBackdropFader, "", "PageBackdropFader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(frontObject);
    VORNA_FIELD(backObject);
    VORNA_FIELD(frontTexture);
    VORNA_FIELD(backTexture);
    VORNA_FIELD(pageTexture1).Public();
    VORNA_FIELD(pageTexture2).Public();
    VORNA_FIELD(pageTexture3).Public();
    VORNA_FIELD(pageTexture4).Public();
    VORNA_FIELD(pagesSpring);
    VORNA_FIELD(layerState);
    VORNA_FIELD(currentPage);
    VORNA_FIELD(shownPage);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(PageAt);
VORNA_CLASS_END
