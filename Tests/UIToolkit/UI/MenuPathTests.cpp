// Toolkit components carry their menu paths, and the older members their replacement texts, in
// their class metadata, word for word.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "UIToolkit/Interaction/UIForwardEvents.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/PropertyBinding.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"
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

// The paths are compared as whole strings, so changing a class's menu path means changing its row
// here. A class without a row is not checked at all.
TEST_F(ToolkitMenuPathTest, ComponentsNameTheirMenuPathAndOtherClassesNone)
{
    struct Case
    {
        const Managed::Class& klass;
        // Menu levels are separated by slashes, and the level after "Xelo" does not follow the
        // header's folder: UIButton comes from UI but sits under Interaction, while UIImageButton
        // and UITooltip come from Interaction but sit under UI.
        const char* path;
    };
    // The last part is the shown name and may differ from the class name, as with UI2DSprite or
    // UIFollowWorldTarget. UIWidget has a path although its base UIAnchoredRect, checked at the
    // end, has none.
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
        {UIKeyNavigation::StaticClass(), "Xelo/Interaction/Key Navigation"},
        {UITable::StaticClass(), "Xelo/Interaction/Table"},
        {UIGrid::StaticClass(), "Xelo/Interaction/Grid"},
        {UIForwardEvents::StaticClass(), "Xelo/Interaction/Forward Events (Legacy)"},
        {PropertyBinding::StaticClass(), "Xelo/Internal/Property Binding"},
        {UITexture::StaticClass(), "Xelo/UI/Xelo Texture"},
        {UIImageButton::StaticClass(), "Xelo/UI/Image Button"},
        {UIFollowWorldTarget::StaticClass(), "Xelo/Examples/Follow Target"},
        {UICursor::StaticClass(), "Xelo/Examples/UI Cursor"},
        {UISnapshotPoint::StaticClass(), "Xelo/Internal/Snapshot Point"},
        {UITooltip::StaticClass(), "Xelo/UI/Tooltip"},
    };
    for (const Case& c : cases)
    {
        // Answers a plain C string, or null for a class that carries no menu path.
        const char* path = VornaEngine::MenuPathOf(c.klass);
        // Has to be an ASSERT, because comparing a std::string with a null pointer below is
        // undefined. It ends the test at the first class without a path, so the rows after that
        // one are not tried.
        ASSERT_NE(nullptr, path) << c.klass.GetName();
        // The std::string makes this compare characters and not addresses. A wrong path does not
        // stop the loop, so one run lists every mismatch.
        EXPECT_EQ(std::string(c.path), path);
    }
    // The anchored rect is the widgets' base, not a component offered on its own.
    EXPECT_EQ(nullptr, VornaEngine::MenuPathOf(UIAnchoredRect::StaticClass()));
    // The attribute class has metadata like the others but is no component, so it must answer null
    // as well.
    EXPECT_EQ(nullptr, VornaEngine::MenuPathOf(VornaEngine::ComponentMenuAttribute::StaticClass()));
}

// Two kinds of attribute share this table: most rows expect an obsolete marker with its advice,
// and the rows for ForceRebuild, Arrange and Propagate expect a context menu entry.
TEST_F(ToolkitMenuPathTest, OlderMembersOfToolsPanelsWidgetsLabelsAndTheStringTableNameTheirReplacements)
{
    struct Case
    {
        const Managed::Class& klass;
        // The name under which the method is registered, so a property appears as its accessor:
        // get_clipRange and set_clipRange are two methods, each with its own attribute and its own
        // row.
        const char* method;
        // Chooses which attribute of the method is read, so other attributes on the same method do
        // not matter.
        const Managed::Class& attribute;
        // For an obsolete member this is the advice shown to its callers; for a context menu
        // method it is the caption, which need not resemble the method: Arrange is offered as
        // "Execute".
        const char* text;
    };
    // The advice names members as scripts write them, such as 'finalClipRegion', and the quotes
    // and full wording count in the comparison. Both clipRange accessors repeat the same text, so
    // a new wording has to be made in both.
    const Case cases[] = {
        {XeloTools::StaticClass(), "IsActive", System::ObsoleteAttribute::StaticClass(), "Use XeloTools.GetActive instead"},
        {XeloTools::StaticClass(), "EncodeColor", System::ObsoleteAttribute::StaticClass(), "Use XeloText.EncodeColor instead"},
        {XeloTools::StaticClass(), "ParseColor", System::ObsoleteAttribute::StaticClass(), "Use XeloText.ParseColor instead"},
        {XeloTools::StaticClass(), "StripSymbols", System::ObsoleteAttribute::StaticClass(), "Use XeloText.StripSymbols instead"},
        {UIPanel::StaticClass(), "get_clipsChildren", System::ObsoleteAttribute::StaticClass(),
         "Use 'hasClipping' or 'hasCumulativeClipping' instead"},
        {UIPanel::StaticClass(), "get_clipRange", System::ObsoleteAttribute::StaticClass(), "Use 'finalClipRegion' or 'baseClipRegion' instead"},
        {UIPanel::StaticClass(), "set_clipRange", System::ObsoleteAttribute::StaticClass(), "Use 'finalClipRegion' or 'baseClipRegion' instead"},
        {UIPanel::StaticClass(), "ForceRebuild", VornaEngine::ContextMenuAttribute::StaticClass(), "Force Refresh"},
        {UITable::StaticClass(), "Arrange", VornaEngine::ContextMenuAttribute::StaticClass(), "Execute"},
        {PropertyBinding::StaticClass(), "Propagate", VornaEngine::ContextMenuAttribute::StaticClass(), "Update Now"},
        {UIWidget::StaticClass(), "get_relativeScale", System::ObsoleteAttribute::StaticClass(),
         "There is no relative scale anymore. Widgets now have width and height instead"},
        {UILabel::StaticClass(), "get_font", System::ObsoleteAttribute::StaticClass(), "Use UILabel.bitmapFont instead"},
        {UILabel::StaticClass(), "set_shrinkToFit", System::ObsoleteAttribute::StaticClass(),
         "Use 'overflowMethod == UILabel.Overflow.ShrinkContent' instead"},
        {UILabel::StaticClass(), "get_lineWidth", System::ObsoleteAttribute::StaticClass(), "Use 'width' instead"},
        {UILabel::StaticClass(), "set_lineHeight", System::ObsoleteAttribute::StaticClass(), "Use 'height' instead"},
        {UILabel::StaticClass(), "CharacterIndexAt", System::ObsoleteAttribute::StaticClass(), "Use UILabel.GetCharacterAtPosition instead"},
        {Localization::StaticClass(), "Localize", System::ObsoleteAttribute::StaticClass(), "Use Localization.Get instead"},
    };
    for (const Case& c : cases)
    {
        // The search stays within the row's own class. A member that moves to a base class is no
        // longer found here and needs its row changed to that class.
        const Managed::Method* method = c.klass.FindMethod(c.method, -1, Managed::kSearchThisClassOnly);
        // Stops the test before the null method is used on the next line; the message gives the
        // method name of the failing row.
        ASSERT_NE(nullptr, method) << c.method;
        // Gives null when the method lacks this attribute, which the next check catches.
        const Managed::AttributeData* data = Managed::FindAttributeOf(method->GetAttributes(), c.attribute);
        // The order matters: the pointer is tested before its arguments are read, and an attribute
        // without arguments is refused because the comparison below reads arguments[0].
        ASSERT_TRUE(data != nullptr && !data->arguments.empty()) << c.method;
        // Only the first argument is compared; further ones would go unnoticed. A wrong text is
        // reported and the loop goes on to the next row.
        EXPECT_EQ(std::string(c.text), data->arguments[0].text) << c.method;
    }
}
