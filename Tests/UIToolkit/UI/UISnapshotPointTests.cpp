// The snapshot point tags its object as editor-only on start and carries its camera defaults.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/UI/UISnapshotPoint.h"

namespace
{
using UISnapshotPointTest = UIToolkitScene;
}

// Puts a temporary tag manager into the global context, because tagging an object looks its tags
// up there, then starts the point twice to show that a repeated Start leaves the tag as it is.
TEST_F(UISnapshotPointTest, StartTagsTheObjectEditorOnly)
{
    // The built-in tags of a fresh tag manager.
    Object* previous = GetManagerFromContext(kTagManagerSlot);
    auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    tags->Reset();
    // The manager has to be in place before the point is made and its tag is read.
    SetManagerInContext(kTagManagerSlot, tags);
    Managed::Ref<UISnapshotPoint> point = MakeObject("point")->AddComponentOfType<UISnapshotPoint>();
    EXPECT_TRUE(point->orthographic);
    EXPECT_EQ(-100.0f, point->nearClip);
    EXPECT_EQ(100.0f, point->farClip);
    EXPECT_EQ(35, point->fieldOfView);
    EXPECT_EQ(30.0f, point->orthographicSize);
    EXPECT_EQ("Untagged", System::String::ToUTF8(point->GetTag().Get()));
    point->Start();
    EXPECT_EQ("EditorOnly", System::String::ToUTF8(point->GetTag().Get()));
    point->Start();
    EXPECT_EQ("EditorOnly", System::String::ToUTF8(point->GetTag().Get()));
    // The previous manager goes back first, so the context never refers to a destroyed one. The
    // checks above are non-fatal, so this line is reached even after a failed one.
    SetManagerInContext(kTagManagerSlot, previous);
    DestroySingleObject(tags);
}
