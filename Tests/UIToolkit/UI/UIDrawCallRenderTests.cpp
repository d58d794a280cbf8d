// What a draw call's renderer is given: the before-render callbacks its widgets carry (gathered
// by the panel pass, moved when a widget's handler changes, each called with the material copy),
// and the panel's sorting layer and order.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/UIDrawCall.h"

namespace UIDrawCallRenderTests
{
VORNA_DECLARE_ASSEMBLY(UIDrawCallRenderTestAssembly)
VORNA_ASSEMBLY(UIDrawCallRenderTestAssembly, "UIDrawCallRenderTests.dll")

// Render callbacks that note which of them ran and with which material.
class RenderJournal : public System::Object
{
    VORNA_CLASS(RenderJournal, System::Object)
public:
    static inline std::vector<char> s_Calls;
    static inline VornaEngine::Material* s_LastMaterial = nullptr;
    static void First(VornaEngine::Material* material) { Note('a', material); }
    static void Second(VornaEngine::Material* material) { Note('b', material); }

private:
    static void Note(char which, VornaEngine::Material* material)
    {
        s_Calls.push_back(which);
        s_LastMaterial = material;
    }
};
}

VORNA_CLASS_BEGIN(UIDrawCallRenderTests::RenderJournal, "UIDrawCallRenderTests", "RenderJournal",
                  UIDrawCallRenderTests::UIDrawCallRenderTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(First);
    VORNA_METHOD(Second);
VORNA_CLASS_END

namespace
{
using UIDrawCallRenderTests::RenderJournal;

class UIDrawCallRenderTest : public UISpriteScene
{
protected:
    void SetUp() override
    {
        UISpriteScene::SetUp();
        RenderJournal::s_Calls.clear();
        RenderJournal::s_LastMaterial = nullptr;
    }
    void TearDown() override
    {
        UIDrawCall::DestroyAll();
        UISpriteScene::TearDown();
    }
    static Managed::Ref<UIDrawCall::RenderHandler> Handler(const char* method)
    {
        return Managed::Cast<UIDrawCall::RenderHandler>(System::MulticastDelegate::Create(
            UIDrawCall::RenderHandler::StaticClass(), nullptr, *RenderJournal::StaticClass().FindMethod(method)).Get());
    }
    Managed::Ref<UISprite> Sprite(UIAtlas* atlas, int32_t depth)
    {
        Managed::Ref<UISprite> sprite = MakeSprite(atlas, "s", 20, 20);
        sprite->SetDepth(depth);
        return sprite;
    }
    Managed::Ref<UIAtlas> Atlas()
    {
        Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
        AddSprite(*atlas, "s", 0, 0, 8, 8);
        return atlas;
    }
    std::string Calls() const { return std::string(RenderJournal::s_Calls.begin(), RenderJournal::s_Calls.end()); }
};
}

TEST_F(UIDrawCallRenderTest, ThePanelPassHandsEachDrawCallTheCallbacksOfItsOwnWidgets)
{
    Managed::Ref<UIAtlas> x = Atlas(), y = Atlas();
    Managed::Ref<UISprite> a = Sprite(x.Get(), 1), b = Sprite(x.Get(), 2);
    Sprite(y.Get(), 3);
    a->SetRenderHandler(Handler("First").Get());
    b->SetRenderHandler(Handler("Second").Get());
    UIPanel& panel = ScenePanel();
    panel.UpdatePanel();
    ASSERT_EQ(2, panel.drawCallList->size);
    UIDrawCall& shared = *(*panel.drawCallList)[0];
    UIDrawCall& own = *(*panel.drawCallList)[1];
    ASSERT_TRUE(shared.beforeRender);
    EXPECT_EQ(2, shared.beforeRender->GetInvocationCount());
    EXPECT_FALSE(own.beforeRender);
    EXPECT_FALSE(panel.pendingRenderHandler);

    shared.OnWillRenderObject();
    EXPECT_EQ("ab", Calls());
    EXPECT_EQ(shared.GetDynamicMaterial().Get(), RenderJournal::s_LastMaterial);

    // A refill after a change gathers them again, in widget order.
    b->SetColor(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    UIToolkitUITest::NextFrame();
    panel.UpdatePanel();
    ASSERT_EQ(&shared, (*panel.drawCallList)[0].Get());
    ASSERT_TRUE(shared.beforeRender);
    EXPECT_EQ(2, shared.beforeRender->GetInvocationCount());
}

TEST_F(UIDrawCallRenderTest, SettingAWidgetsHandlerMovesItsRegistrationOnTheDrawCall)
{
    Managed::Ref<UIAtlas> x = Atlas();
    Managed::Ref<UISprite> a = Sprite(x.Get(), 1);
    UIPanel& panel = ScenePanel();
    panel.UpdatePanel();
    UIDrawCall& drawCall = *(*panel.drawCallList)[0];
    EXPECT_FALSE(drawCall.beforeRender);

    Managed::Ref<UIDrawCall::RenderHandler> first = Handler("First");
    a->SetRenderHandler(first.Get());
    a->SetRenderHandler(Handler("First").Get());
    ASSERT_TRUE(drawCall.beforeRender);
    EXPECT_EQ(1, drawCall.beforeRender->GetInvocationCount());
    a->SetRenderHandler(Handler("Second").Get());
    drawCall.OnWillRenderObject();
    EXPECT_EQ("b", Calls());
    a->SetRenderHandler(nullptr);
    EXPECT_FALSE(drawCall.beforeRender);
    EXPECT_FALSE(a->GetRenderHandler());
}

TEST_F(UIDrawCallRenderTest, DrawCallRenderersTakeThePanelsSortingLayerAndOrder)
{
    Object* previous = GetManagerFromContext(kTagManagerSlot);
    auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    tags->Reset();
    dynamic_array<SortingLayerEntry> layers(kMemTempAlloc);
    layers.push_back(SortingLayerEntry{"Default", 0});
    layers.push_back(SortingLayerEntry{"Front", 77});
    tags->SetSortingLayers(layers);
    SetManagerInContext(kTagManagerSlot, tags);

    Managed::Ref<UIAtlas> x = Atlas();
    Sprite(x.Get(), 1);
    UIPanel& panel = ScenePanel();
    panel.SetSortingOrder(5);
    panel.SetSortingLayerName(System::String::New("Front").Get());
    // The frame's pass: the panels' update, then each panel's draw-call settings.
    UIToolkitUITest::NextFrame();
    panel.LateUpdate();
    ASSERT_EQ(1, panel.drawCallList->size);
    UIDrawCall& drawCall = *(*panel.drawCallList)[0];
    EXPECT_EQ("Front", System::String::ToUTF8(drawCall.GetSortingLayerName().Get()));
    EXPECT_EQ("Front", System::String::ToUTF8(drawCall.meshRenderer->GetSortingLayerName().Get()));
    EXPECT_EQ(5, drawCall.GetSortingOrder());
    // A changed name reaches the draw calls at once.
    panel.SetSortingLayerName(System::String::New("Default").Get());
    EXPECT_EQ("Default", System::String::ToUTF8(drawCall.GetSortingLayerName().Get()));

    SetManagerInContext(kTagManagerSlot, previous);
    DestroySingleObject(tags);
}

// Each pass puts the renderers on the panel's layer by its name, whatever layer a renderer was
// moved to and however the layer table was renamed since the last pass; a null, empty or
// "Default" name keeps them on the default layer (ID 0).
TEST_F(UIDrawCallRenderTest, EachPassPutsTheRenderersOnTheLayerThePanelNames)
{
    Object* previous = GetManagerFromContext(kTagManagerSlot);
    auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    tags->Reset();
    const auto setLayers = [&](const char* named77) {
        dynamic_array<SortingLayerEntry> layers(kMemTempAlloc);
        layers.push_back(SortingLayerEntry{"Default", 0});
        layers.push_back(SortingLayerEntry{named77, 77});
        layers.push_back(SortingLayerEntry{"Back", 55});
        tags->SetSortingLayers(layers);
    };
    setLayers("Front");
    SetManagerInContext(kTagManagerSlot, tags);

    Managed::Ref<UIAtlas> x = Atlas();
    Sprite(x.Get(), 1);
    UIPanel& panel = ScenePanel();
    UIToolkitUITest::NextFrame();
    panel.LateUpdate();
    ASSERT_EQ(1, panel.drawCallList->size);
    UIDrawCall& drawCall = *(*panel.drawCallList)[0];

    const struct
    {
        const char* panelName;  // nullptr: a null name
        const char* movedTo;    // the layer the renderer is put on before the pass, if any
        const char* renamed77;  // the new name of layer 77 before the pass, if any
        int32_t layer;          // the renderer's layer after the pass
    } steps[] = {
        {nullptr, nullptr, nullptr, 0},
        {nullptr, "Front", nullptr, 0},
        {"", "Back", nullptr, 0},
        {"Default", "Front", nullptr, 0},
        {"Default", nullptr, nullptr, 0},
        {"Front", nullptr, nullptr, 77},
        {"Front", "Back", nullptr, 77},
        {"Front", nullptr, nullptr, 77},
        // Layer 77 renamed: the panel's name names no layer, so the default one.
        {"Front", nullptr, "Fore", 0},
        {"Fore", nullptr, nullptr, 77},
        {"Fore", nullptr, "Front", 0},
        {"Front", nullptr, nullptr, 77},
        {"Defaulx", nullptr, nullptr, 0},
        {"Back", nullptr, nullptr, 55},
    };
    int32_t step = 0;
    for (const auto& s : steps)
    {
        panel.SetSortingLayerName(s.panelName != nullptr ? System::String::New(s.panelName).Get() : nullptr);
        if (s.movedTo != nullptr)
            drawCall.meshRenderer->SetSortingLayerName(System::String::New(s.movedTo).Get());
        if (s.renamed77 != nullptr)
            setLayers(s.renamed77);
        UIToolkitUITest::NextFrame();
        panel.LateUpdate();
        EXPECT_EQ(s.layer, drawCall.meshRenderer->GetSortingLayerID()) << "step " << step;
        ++step;
    }

    SetManagerInContext(kTagManagerSlot, previous);
    DestroySingleObject(tags);
}
