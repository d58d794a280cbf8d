// The older key-navigation component: its links become the navigation links on enable, in the
// pair order, and links already set keep their value and leave the old ones alone.
#include <gtest/gtest.h>

#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Interaction/UIButtonKeys.h"

using Managed::Ref;
using VornaEngine::GameObject;

namespace
{
class UIButtonKeysTest : public InteractionScene
{
protected:
    // A disabled component on a new object, so that a test sets links before the enable.
    Ref<UIButtonKeys> MakeKeys(const char* name)
    {
        Ref<UIButtonKeys> keys = MakeObject(name)->AddComponentOfType<UIButtonKeys>();
        keys->SetEnabled(false);
        return keys;
    }
};
}

TEST_F(UIButtonKeysTest, OldLinksMoveIntoUnsetNavigationLinksOnEnable)
{
    Ref<UIButtonKeys> a = MakeKeys("a");
    Ref<UIButtonKeys> b = MakeKeys("b");
    Ref<UIButtonKeys> c = MakeKeys("c");
    Ref<GameObject> kept = MakeObject("kept");
    a->legacyClick = b;
    a->legacyLeft = c;
    a->legacyRight = b;
    a->legacyUp = c;
    a->legacyDown = b;
    a->rightTarget = kept;
    a->SetEnabled(true);
    EXPECT_EQ(a->clickTarget.Get(), b->GetGameObject().Get());
    EXPECT_EQ(a->leftTarget.Get(), c->GetGameObject().Get());
    EXPECT_EQ(a->upTarget.Get(), c->GetGameObject().Get());
    EXPECT_EQ(a->downTarget.Get(), b->GetGameObject().Get());
    EXPECT_FALSE(a->legacyClick);
    EXPECT_FALSE(a->legacyLeft);
    EXPECT_FALSE(a->legacyUp);
    EXPECT_FALSE(a->legacyDown);
    // A link already set keeps its value and the old link stays.
    EXPECT_EQ(a->rightTarget.Get(), kept.Get());
    EXPECT_EQ(a->legacyRight.Get(), b.Get());
    // The base's enable ran: the component is in the navigation list.
    bool listed = false;
    for (int32_t i = 0; i < UIKeyNavigation::GetEnabledList().size; ++i)
        listed = listed || UIKeyNavigation::GetEnabledList()[i].Get() == a.Get();
    EXPECT_TRUE(listed);
}
