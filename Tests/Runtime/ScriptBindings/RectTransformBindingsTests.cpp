// The rect transform's internal calls by name: vector getters read the stored values without a
// new layout, the rectangle getter lays out first, setters ignore approximately equal values,
// and a destroyed transform raises a null reference with an empty message.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
using GetVector = void(ScriptingObjectPtr, Vector2f*);
using SetVector = void(ScriptingObjectPtr, const Vector2f*);
using GetRect = void(ScriptingObjectPtr, Rectf*);

class RectTransformBindingsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Looks the object up by ID because a test may already have destroyed it; a stored pointer
        // would dangle, while the ID then finds nothing.
        if (Object::IDToPointer(m_ID) != nullptr)
            DestroyObjectHighLevel(Object::IDToPointer(m_ID));
    }

    // Call it once per test: m_ID remembers a single object, and TearDown destroys only that one.
    UI::RectTransform& Make()
    {
        // The component name list ends with a null entry.
        static const char* const kRectTransformOnly[] = {"RectTransform", nullptr};
        GameObject* gameObject = CreateGameObjectWithComponents("Element", kRectTransformOnly);
        m_ID = gameObject->GetInstanceID();
        return *gameObject->GetTransform<UI::RectTransform>();
    }

    static Vector2f Get(const char* name, ScriptingObjectPtr self)
    {
        Vector2f value;
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() stays valid through the lookup and the call.
        RegisteredCall<GetVector>((std::string("VornaEngine.RectTransform::INTERNAL_get_") + name).c_str())(self, &value);
        return value;
    }
    static void Set(const char* name, ScriptingObjectPtr self, const Vector2f& value)
    {
        RegisteredCall<SetVector>((std::string("VornaEngine.RectTransform::INTERNAL_set_") + name).c_str())(self, &value);
    }

private:
    int32_t m_ID = 0;
};
}

TEST_F(RectTransformBindingsTest, EachVectorReachesItsField)
{
    UI::RectTransform& native = Make();
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&native);
    const char* const names[] = {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"};
    // These point into the live transform, so they show each later store without being fetched
    // again.
    const Vector2f* const fields[] = {&native.GetAnchorMin(), &native.GetAnchorMax(), &native.GetAnchoredPosition(), &native.GetSizeDelta(),
                                      &native.GetPivot()};
    for (size_t i = 0; i < 5; ++i)
    {
        // The x value changes with the index, from 0.25 to 4.25, so an accessor tied to another
        // vector's field would show the wrong number.
        const Vector2f value(0.25f + float(i), 0.75f);
        Set(names[i], self, value);
        EXPECT_EQ(*fields[i], value) << names[i];
        EXPECT_EQ(Get(names[i], self), value) << names[i];
    }
}

TEST_F(RectTransformBindingsTest, GettersNeverLayOutAndTheRectangleDoes)
{
    UI::RectTransform& native = Make();
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&native);
    // Puts the rectangle's corner at the origin; a centred pivot on the 100 by 100 element would
    // start it at -50.
    Set("pivot", self, Vector2f(0, 0));
    Rectf rect;
    RegisteredCall<GetRect>("VornaEngine.RectTransform::INTERNAL_get_rect")(self, &rect);
    EXPECT_EQ(rect, Rectf(0, 0, 100, 100));

    // A raw store leaves the layout pending: the vector getter does not run it.
    native.SetAnchoredPositionRaw(Vector2f(5, 6));
    // Needed because the raw store above does not request a layout itself.
    native.MarkRectDirty(false);
    EXPECT_EQ(Get("anchoredPosition", self), Vector2f(5, 6));
    Set("sizeDelta", self, Vector2f(40, 30));
    EXPECT_EQ(Get("sizeDelta", self), Vector2f(40, 30));
    RegisteredCall<GetRect>("VornaEngine.RectTransform::INTERNAL_get_rect")(self, &rect);
    // The new size shows that the layout ran. The position (5, 6) does not appear, as the
    // rectangle is measured from the pivot.
    EXPECT_EQ(rect, Rectf(0, 0, 40, 30));

    // 5e-5 is below the threshold, 1e-4 is stored.
    Set("anchorMin", self, Vector2f(0.5f + 5e-5f, 0.5f));
    // The ignored write leaves exactly 0.5, so the next write is again measured from 0.5 and not
    // from a drifted value.
    EXPECT_EQ(Get("anchorMin", self), Vector2f(0.5f, 0.5f));
    Set("anchorMin", self, Vector2f(0.5f + 1e-4f, 0.5f));
    EXPECT_EQ(Get("anchorMin", self), Vector2f(0.5f + 1e-4f, 0.5f));
}

TEST_F(RectTransformBindingsTest, ADestroyedTransformRaisesANullReference)
{
    UI::RectTransform& native = Make();
    // Held here: the destroyed object lets go of its wrapper, which would be freed with it.
    const Managed::Ref<System::Object> self(GetOrCreateScriptingWrapper(&native));
    // The native reference is dead from here on; only the wrapper may be used. TearDown finds no
    // object under the ID and skips its own destruction.
    DestroyObjectHighLevel(native.GetGameObjectPtr());
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { Get("pivot", self.Get()); }));
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { Set("pivot", self.Get(), Vector2f(1, 1)); }));
    // A null wrapper ends in the same exception as a wrapper whose object is gone.
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { Get("pivot", nullptr); }));
}
