// Toolkit components carry their menu paths in their class metadata, word for word.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/Internal/XeloDebug.h"
#include "UIToolkit/Interaction/UICursor.h"
#include "UIToolkit/Interaction/UIFollowWorldTarget.h"
#include "UIToolkit/Interaction/UIImageButton.h"
#include "UIToolkit/Interaction/UITooltip.h"
#include "UIToolkit/UI/UI2DSprite.h"
#include "UIToolkit/UI/UIAnchor.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIOrthographicCamera.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISnapshotPoint.h"
#include "UIToolkit/UI/UISoundVolume.h"
#include "UIToolkit/UI/UIStretch.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteAnimation.h"
#include "UIToolkit/UI/UITexture.h"

namespace
{
using ToolkitMenuPathTest = UIToolkitScene;
}

TEST_F(ToolkitMenuPathTest, ComponentsNameTheirMenuPathAndOtherClassesNone)
{
    struct Case
    {
        const Managed::Class& klass;
        const char* path;
    };
    const Case cases[] = {
        {UIWidget::StaticClass(), "Xelo/UI/Xelo Widget"},
        {UIPanel::StaticClass(), "Xelo/UI/Xelo Panel"},
        {UIRoot::StaticClass(), "Xelo/UI/Root"},
        {UICamera::StaticClass(), "Xelo/UI/Xelo Event System (UICamera)"},
        {XeloDebug::StaticClass(), "Xelo/Internal/Debug"},
        {UIAtlas::StaticClass(), "Xelo/UI/Atlas"},
        {UISprite::StaticClass(), "Xelo/UI/Xelo Sprite"},
        {UI2DSprite::StaticClass(), "Xelo/UI/Xelo Vorna2D Sprite"},
        {UISpriteAnimation::StaticClass(), "Xelo/UI/Sprite Animation"},
        {UIDrawCall::StaticClass(), "Xelo/Internal/Draw Call"},
        {SpringPanel::StaticClass(), "Xelo/Internal/Spring Panel"},
        {UIStretch::StaticClass(), "Xelo/UI/Stretch"},
        {UIAnchor::StaticClass(), "Xelo/UI/Anchor"},
        {UIAnchorYOnly::StaticClass(), "Xelo/UI/AnchorYOnly"},
        {UIOrthographicCamera::StaticClass(), "Xelo/UI/Orthographic Camera"},
        {UIViewportCamera::StaticClass(), "Xelo/UI/Viewport Camera"},
        {UIWidgetContainer::StaticClass(), "Xelo/Interaction/Widget Container"},
        {UIButtonColor::StaticClass(), "Xelo/Interaction/Button Color"},
        {UIButton::StaticClass(), "Xelo/Interaction/Button"},
        {UIProgressBar::StaticClass(), "Xelo/Interaction/Xelo Progress Bar"},
        {UISoundVolume::StaticClass(), "Xelo/Interaction/Sound Volume"},
        {UITexture::StaticClass(), "Xelo/UI/Xelo Texture"},
        {UIImageButton::StaticClass(), "Xelo/UI/Image Button"},
        {UIFollowWorldTarget::StaticClass(), "Xelo/Examples/Follow Target"},
        {UICursor::StaticClass(), "Xelo/Examples/UI Cursor"},
        {UISnapshotPoint::StaticClass(), "Xelo/Internal/Snapshot Point"},
        {UITooltip::StaticClass(), "Xelo/UI/Tooltip"},
    };
    for (const Case& c : cases)
    {
        const char* path = VornaEngine::MenuPathOf(c.klass);
        ASSERT_NE(nullptr, path) << c.klass.GetName();
        EXPECT_EQ(std::string(c.path), path);
    }
    // The anchored rect is the widgets' base, not a component offered on its own.
    EXPECT_EQ(nullptr, VornaEngine::MenuPathOf(UIAnchoredRect::StaticClass()));
    EXPECT_EQ(nullptr, VornaEngine::MenuPathOf(VornaEngine::ComponentMenuAttribute::StaticClass()));
}
