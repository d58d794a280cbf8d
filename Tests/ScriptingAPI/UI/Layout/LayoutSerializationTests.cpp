// Layout components as scene data and tools see them: their menus, tooltips and former field names, and a
// stored grid (with the group's insets) and layout element read back.
#include <gtest/gtest.h>

#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Layout/AspectRatioFitter.h"
#include "ScriptingAPI/UI/Layout/CanvasScaler.h"
#include "ScriptingAPI/UI/Layout/ContentSizeFitter.h"
#include "ScriptingAPI/UI/Layout/GridLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/HorizontalLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/VerticalLayoutGroup.h"
#include "Tests/ScriptingAPI/UI/AttributeTextForTests.h"
#include "Tests/ScriptingAPI/UI/ScriptFieldRoundTrip.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;

namespace
{
// Fixes the last argument of AttributeTextOf, so the checks name just an attribute list and the
// attribute class wanted.
std::string TextOf(const std::vector<Managed::AttributeData>& attributes, const Managed::Class& type)
{
    return AttributeTextOf(attributes, type, "");
}

class LayoutSerializationTest : public UIFrameworkScene
{
};
}

TEST_F(LayoutSerializationTest, MenusAndTheAnchorsFormerNameAreInTheMetadata)
{
    // The menu paths are read from the class metadata, so no component has to be created. The
    // comparison is exact: renaming a menu entry means changing it here too.
    const Managed::Class& menu = VornaEngine::ComponentMenuAttribute::StaticClass();
    EXPECT_EQ(TextOf(LayoutElement::StaticClass().GetAttributes(), menu), "Layout/Layout Element");
    EXPECT_EQ(TextOf(HorizontalLayoutGroup::StaticClass().GetAttributes(), menu), "Layout/Horizontal Layout Group");
    EXPECT_EQ(TextOf(VerticalLayoutGroup::StaticClass().GetAttributes(), menu), "Layout/Vertical Layout Group");
    EXPECT_EQ(TextOf(GridLayoutGroup::StaticClass().GetAttributes(), menu), "Layout/Grid Layout Group");
    EXPECT_EQ(TextOf(ContentSizeFitter::StaticClass().GetAttributes(), menu), "Layout/Content Size Fitter");
    EXPECT_EQ(TextOf(AspectRatioFitter::StaticClass().GetAttributes(), menu), "Layout/Aspect Ratio Fitter");
    EXPECT_EQ(TextOf(CanvasScaler::StaticClass().GetAttributes(), menu), "Layout/Canvas Scaler");
    const Managed::Field* weight = CanvasScaler::StaticClass().GetFieldByName("m_MatchWeight");
    // The field is found by its name as a string, so a rename gives null. The assertion ends the
    // case there, before the attributes are read through the pointer.
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(TextOf(weight->GetAttributes(), VornaEngine::TooltipAttribute::StaticClass()),
              "Determines if the scaling is using the width or height as reference, or a mix in between.");
    // Looked up on the base class that declares the field and shares it with the groups, not on
    // one of the concrete groups.
    const Managed::Field* anchor = LayoutGroupBase::StaticClass().GetFieldByName("m_ContentAnchor");
    ASSERT_NE(anchor, nullptr);
    // Scene data stored under the old name depends on this attribute to reach the renamed field,
    // so it has to stay for as long as such data exists.
    EXPECT_EQ(TextOf(anchor->GetAttributes(), VornaEngine::Serialization::FormerlySerializedAsAttribute::StaticClass()), "m_Alignment");
}

TEST_F(LayoutSerializationTest, AStoredGridAndLayoutElementReadBack)
{
    using UIFrameworkTests::NewFieldsOf;
    Managed::Ref<GridLayoutGroup> grid = NewFieldsOf<GridLayoutGroup>();
    // The four sides get different numbers, so a side stored in another's place changes a result:
    // left must read back as 3, and top and bottom must add up to 11.
    grid->m_Insets->SetLeft(3);
    grid->m_Insets->SetRight(4);
    grid->m_Insets->SetTop(5);
    grid->m_Insets->SetBottom(6);
    grid->m_ContentAnchor = 7;
    grid->m_FirstCorner = GridCorner::BottomLeft;
    grid->m_CellExtent = {40.0f, 30.0f};
    grid->m_CountRule = GridCountRule::FixedRows;
    grid->m_FixedCount = 4;
    // A second, fresh object receives the stored data, so the values checked below can only have
    // come through the round trip.
    Managed::Ref<GridLayoutGroup> readGrid = NewFieldsOf<GridLayoutGroup>();
    UIFrameworkTests::RoundTrip(*grid, *readGrid);
    EXPECT_EQ(readGrid->m_Insets->GetLeft(), 3);
    // 5 from the top plus 6 from the bottom, which covers both sides in one check.
    EXPECT_EQ(readGrid->m_Insets->GetVertical(), 11);
    EXPECT_EQ(readGrid->m_ContentAnchor, 7);
    EXPECT_EQ(readGrid->m_FirstCorner, GridCorner::BottomLeft);
    EXPECT_EQ(readGrid->m_CellExtent, (VornaEngine::Vector2{40.0f, 30.0f}));
    EXPECT_EQ(readGrid->m_CountRule, GridCountRule::FixedRows);
    EXPECT_EQ(readGrid->m_FixedCount, 4);

    Managed::Ref<LayoutElement> element = NewFieldsOf<LayoutElement>();
    EXPECT_EQ(element->m_GrowHeight, -1.0f) << "a fresh element says nothing";
    element->m_ExcludeFromLayout = true;
    // 0 is a real size while -1 means none, so the round trip must not treat 0 as an unset value
    // and drop it.
    element->m_IdealHeight = 0.0f;
    Managed::Ref<LayoutElement> readElement = NewFieldsOf<LayoutElement>();
    UIFrameworkTests::RoundTrip(*element, *readElement);
    EXPECT_TRUE(readElement->m_ExcludeFromLayout);
    EXPECT_EQ(readElement->m_IdealHeight, 0.0f);
    // This field was not set before storing; it has to come back as -1, since a 0 would turn
    // silence into an opinion.
    EXPECT_EQ(readElement->m_MinimumWidth, -1.0f);
}
