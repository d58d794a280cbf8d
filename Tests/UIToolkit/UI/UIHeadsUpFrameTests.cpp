// A heads-up display's steady frames: two panels, 300 sprites, one soft-clipped list of 50 of
// them; idle frames, a colour changed every frame and the list scrolled every frame leave the
// heap's live allocations and bytes and the managed object count as they were; and whatever one
// frame changes, the draw calls the pass leaves are exactly those a full rebuild makes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/UIToolkit/HeadsUpSpriteLayout.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/UIDrawCall.h"

namespace UIHeadsUpFrameTests
{
VORNA_DECLARE_ASSEMBLY(UIHeadsUpFrameTestAssembly)
VORNA_ASSEMBLY(UIHeadsUpFrameTestAssembly, "UIHeadsUpFrameTests.dll")

// What the next moved callback does, once.
inline std::function<void()>& NextMove()
{
    static std::function<void()> s_Action;
    return s_Action;
}

class MoveListener : public System::Object
{
    VORNA_CLASS(MoveListener, System::Object)
public:
    static void Moved()
    {
        const std::function<void()> action = std::move(NextMove());
        NextMove() = nullptr;
        if (action)
            action();
    }
};

// Sprites of derived classes whose material or texture read answers otherwise than their atlas.
class ChosenMaterialSprite : public UISprite
{
    VORNA_CLASS(ChosenMaterialSprite, UISprite)
public:
    Managed::Ref<VornaEngine::Material> GetMaterial() override { return chosen; }
    Managed::Ref<VornaEngine::Material> chosen;
};

class ChosenTextureSprite : public UISprite
{
    VORNA_CLASS(ChosenTextureSprite, UISprite)
public:
    Managed::Ref<VornaEngine::Texture> GetMainTexture() override { return chosen; }
    Managed::Ref<VornaEngine::Texture> chosen;
};

// Counts the enable and disable callbacks of the object it is on.
class SwitchCounter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SwitchCounter, VornaEngine::GameBehaviour)
public:
    void OnEnable() { ++enables; }
    void OnDisable() { ++disables; }
    int32_t enables = 0;
    int32_t disables = 0;
};

// A sprite whose class keeps it in its panel's list when it is disabled.
class KeptWhenDisabledSprite : public UISprite
{
    VORNA_CLASS(KeptWhenDisabledSprite, UISprite)
public:
    void OnDisable() override {}
};
}

VORNA_CLASS_BEGIN(UIHeadsUpFrameTests::MoveListener, "UIHeadsUpFrameTests", "MoveListener", UIHeadsUpFrameTests::UIHeadsUpFrameTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Moved);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIHeadsUpFrameTests::ChosenMaterialSprite, "UIHeadsUpFrameTests", "ChosenMaterialSprite",
                  UIHeadsUpFrameTests::UIHeadsUpFrameTestAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIHeadsUpFrameTests::ChosenTextureSprite, "UIHeadsUpFrameTests", "ChosenTextureSprite",
                  UIHeadsUpFrameTests::UIHeadsUpFrameTestAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIHeadsUpFrameTests::SwitchCounter, "UIHeadsUpFrameTests", "SwitchCounter", UIHeadsUpFrameTests::UIHeadsUpFrameTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIHeadsUpFrameTests::KeptWhenDisabledSprite, "UIHeadsUpFrameTests", "KeptWhenDisabledSprite",
                  UIHeadsUpFrameTests::UIHeadsUpFrameTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnDisable).Override();
VORNA_CLASS_END

namespace
{
constexpr int32_t kHeadsUpSprites = 300;
constexpr int32_t kListItems = 50;

class UIHeadsUpFrameTest : public UISpriteScene
{
protected:
    void TearDown() override
    {
        UIHeadsUpFrameTests::NextMove() = nullptr;
        UIDrawCall::DestroyAll();
        UISpriteScene::TearDown();
    }
    template<class Sprite = UISprite>
    Managed::Ref<Sprite> SpriteUnder(UIPanel& panel, UIAtlas* atlas, int32_t index)
    {
        Managed::Ref<Sprite> sprite = MakeObject("sprite", panel.GetGameObject().Get())->AddComponentOfType<Sprite>();
        PlaceHeadsUpSprite(*sprite, atlas, index);
        return sprite;
    }
    // A softly clipped panel over the scene's panel, as a scrolled list is.
    Managed::Ref<UIPanel> AddClippedList()
    {
        Managed::Ref<UIPanel> list = AddPanel(MakeObject("list").Get());
        list->SetDepth(1);
        list->SetClipping(UIPanel::Soft);
        list->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 300.0f, 100.0f});
        return list;
    }
    // One frame's pass for every panel.
    void Frame()
    {
        UIToolkitUITest::NextFrame();
        ScenePanel().LateUpdate();
    }
    // Every panel's draw calls, in order: their vertices, texture coordinates and colours.
    static std::vector<float> DrawnGeometry(std::initializer_list<UIPanel*> panels)
    {
        std::vector<float> out;
        for (UIPanel* panel : panels)
        {
            out.push_back(float(panel->drawCallList->size));
            for (int32_t d = 0; d < panel->drawCallList->size; ++d)
            {
                VornaEngine::Mesh& mesh = *(*panel->drawCallList)[d]->mesh;
                Managed::Ref<System::Array> v = mesh.GetVertices(), u = mesh.GetUV(), c = mesh.GetColors32();
                out.push_back(float(v->GetLength()));
                for (int32_t i = 0; i < v->GetLength(); ++i)
                {
                    const VornaEngine::Vector3 p = v->At<VornaEngine::Vector3>(i);
                    const VornaEngine::Vector2 t = u->At<VornaEngine::Vector2>(i);
                    const VornaEngine::Color32 k = c->At<VornaEngine::Color32>(i);
                    out.insert(out.end(), {p.x, p.y, p.z, t.x, t.y, float(k.r), float(k.g), float(k.b), float(k.a)});
                }
            }
        }
        return out;
    }
    // Everything else a build decides for each panel's draw calls, floats to the bit: their order,
    // depth ranges (only where asked: a refill keeps the range its build gave), render queues,
    // widget counts, source materials, textures and shaders, their material copies (name, shader,
    // texture with its offset and scale, queue, main colour, keywords, drawn by the renderer), their
    // meshes' bounds and triangles, and the draw call each widget is batched into.
    static std::vector<std::string> DrawCallStates(std::initializer_list<UIPanel*> panels, bool withDepths = true)
    {
        std::vector<std::string> out;
        char line[512];
        for (UIPanel* panel : panels)
        {
            UIPanel::DrawCallList& drawCalls = *panel->drawCallList;
            for (int32_t d = 0; d < drawCalls.size; ++d)
            {
                UIDrawCall& drawCall = *drawCalls[d];
                std::snprintf(line, sizeof(line), "draw call %d: depths %d..%d, queue %d, %d widgets, source %p, texture %p, shader %p", d,
                              withDepths ? drawCall.firstDepth : 0, withDepths ? drawCall.lastDepth : 0, drawCall.GetEffectiveRenderQueue(),
                              drawCall.widgetCount, static_cast<void*>(drawCall.GetSourceMaterial().Get()),
                              static_cast<void*>(drawCall.GetMainTexture().Get()), static_cast<void*>(drawCall.GetShader().Get()));
                out.push_back(line);
                Managed::Ref<VornaEngine::Material> copy = drawCall.GetDynamicMaterial();
                if (!copy)
                    out.push_back("no copy");
                else
                {
                    const VornaEngine::Color main = copy->GetColorByName(System::String::New("_Color").Get());
                    const VornaEngine::Vector2 offset = copy->GetMainTextureOffset(), scale = copy->GetMainTextureScale();
                    std::snprintf(line, sizeof(line),
                                  "copy %s: shader %p, texture %p at %a %a by %a %a, queue %d, colour %a %a %a %a, drawn %d",
                                  System::String::ToUTF8(copy->GetName().Get()).c_str(), static_cast<void*>(copy->GetShader().Get()),
                                  static_cast<void*>(copy->GetMainTexture().Get()), offset.x, offset.y, scale.x, scale.y, copy->GetRenderQueue(),
                                  main.r, main.g, main.b, main.a, drawCall.meshRenderer->GetSharedMaterial().Get() == copy.Get() ? 1 : 0);
                    out.push_back(line);
                    Managed::Ref<System::Array> keywords = copy->GetShaderKeywords();
                    for (int32_t k = 0; keywords && k < keywords->GetLength(); ++k)
                        out.push_back("keyword " + System::String::ToUTF8(static_cast<System::String*>(keywords->GetRef(k))));
                }
                VornaEngine::Mesh& mesh = *drawCall.mesh;
                const VornaEngine::Bounds bounds = mesh.GetBounds();
                std::snprintf(line, sizeof(line), "mesh: %d vertices, %d indices, bounds %a %a %a / %a %a %a", mesh.GetVertexCount(),
                              mesh.GetTriangles()->GetLength(), bounds.center.x, bounds.center.y, bounds.center.z, bounds.extents.x,
                              bounds.extents.y, bounds.extents.z);
                out.push_back(line);
            }
            for (int32_t i = 0; i < panel->widgetList->size; ++i)
            {
                UIDrawCall* drawCall = (*panel->widgetList)[i]->ownDrawCall.Get();
                out.push_back("widget " + std::to_string(i) + " in " + (drawCall ? std::to_string(drawCalls.IndexOf(drawCall)) : "none"));
            }
        }
        return out;
    }
    // A rebuild that takes every widget and draw call afresh: every widget as moved and changed,
    // every panel's visibility checks, every draw call as changed.
    static void RebuildAfresh(std::initializer_list<UIPanel*> panels)
    {
        for (UIPanel* panel : panels)
        {
            panel->recheckVisibility = true;
            for (int32_t i = 0; i < panel->widgetList->size; ++i)
            {
                (*panel->widgetList)[i]->movedInPanel = true;
                (*panel->widgetList)[i]->geometryStale = true;
            }
            for (int32_t d = 0; d < panel->drawCallList->size; ++d)
                (*panel->drawCallList)[d]->isDirty = true;
        }
        UIPanel::ForceRebuild();
    }
    // The chain alpha a rect passes down, taken plainly from the transforms above it: its own
    // alpha (0 for a widget hidden by alpha or behind its camera) times the next rect's above.
    static float PlainChainAlpha(VornaEngine::Transform* transform)
    {
        for (; transform != nullptr; transform = transform->GetParent().Get())
        {
            Managed::Ref<UIPanel> panel = transform->GetComponent<UIPanel>();
            if (Managed::Ref<UIWidget> widget = transform->GetComponent<UIWidget>())
                return widget->alphaVisible && widget->inFrontOfCamera ? widget->color.a * PlainChainAlpha(transform->GetParent().Get()) : 0.0f;
            if (panel)
                return panel->alpha * PlainChainAlpha(transform->GetParent().Get());
        }
        return 1.0f;
    }
    // Every listed widget's chain alpha is the plain one, to the bit.
    static void ExpectPlainChainAlphas(std::initializer_list<UIPanel*> panels, const char* name)
    {
        for (UIPanel* panel : panels)
            for (int32_t i = 0; i < panel->widgetList->size; ++i)
            {
                UIWidget& widget = *(*panel->widgetList)[i];
                const float plain = PlainChainAlpha(widget.GetTransform().Get());
                EXPECT_EQ(std::memcmp(&widget.chainAlpha, &plain, sizeof(float)), 0)
                    << name << ", widget " << i << ": " << widget.chainAlpha << " against " << plain;
            }
    }
    // Every draw call's mesh bounds are, to the bit, those its vertices give when recalculated.
    static void ExpectBoundsFollowVertices(std::initializer_list<UIPanel*> panels, const char* name)
    {
        for (UIPanel* panel : panels)
            for (int32_t d = 0; d < panel->drawCallList->size; ++d)
            {
                VornaEngine::Mesh& mesh = *(*panel->drawCallList)[d]->mesh;
                const VornaEngine::Bounds kept = mesh.GetBounds();
                mesh.RecalculateBounds();
                const VornaEngine::Bounds fresh = mesh.GetBounds();
                EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof(kept)), 0)
                    << name << ", draw call " << d << ": centre " << kept.center.x << ", " << kept.center.y << " against "
                    << fresh.center.x << ", " << fresh.center.y;
            }
    }
};
}

TEST_F(UIHeadsUpFrameTest, SteadyFramesWithAColourChangeAndAScrolledListAllocateNothing)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    Managed::Ref<UIPanel> list = AddClippedList();
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < kHeadsUpSprites - kListItems; ++i)
        sprites.push_back(SpriteUnder(hud, atlas.Get(), i));
    for (int32_t i = 0; i < kListItems; ++i)
        sprites.push_back(SpriteUnder(*list, atlas.Get(), i));
    for (int32_t frame = 0; frame < 5; ++frame)
        Frame();
    ASSERT_GT(hud.drawCallList->size, 0);
    ASSERT_GT(list->drawCallList->size, 0);

    const VornaEngine::Color colors[2] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    auto steady = [&](int32_t frame) {
        sprites[size_t(frame % 7)]->SetColor(colors[frame % 2]);
        list->SetClipOffset(VornaEngine::Vector2{0.0f, float(frame % 2) * 12.0f});
        Frame();
    };
    // A first round so that every buffer has grown to what the frames need.
    for (int32_t frame = 0; frame < 4; ++frame)
        steady(frame);
    const LiveHeap before = ReadSettledLiveHeap();
    const size_t managedBefore = Managed::GetObjectCount();
    for (int32_t frame = 0; frame < 30; ++frame)
        Frame();
    for (int32_t frame = 0; frame < 30; ++frame)
        steady(frame);
    const LiveHeap after = ReadLiveHeap();
    EXPECT_EQ(before.totalAllocations, after.totalAllocations);
    EXPECT_EQ(before.allocations, after.allocations);
    EXPECT_EQ(before.bytes, after.bytes);
    EXPECT_EQ(managedBefore, Managed::GetObjectCount());
}

// Each change below, made between two frames, reaches the draw calls exactly as a pass that
// takes every widget and draw call afresh would draw the scene; so do the quiet frame after it
// and a forced rebuild. After the quiet frame every widget's chain alpha is the plain product of
// the alphas above it. A widget's moved callback may change its panel's list in the middle of
// the pass.
TEST_F(UIHeadsUpFrameTest, WhatAFrameChangesDrawsAsAFullRebuildDrawsIt)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    AddSprite(*atlas, "t", 8, 8, 4, 8);
    UIPanel& hud = ScenePanel();
    Managed::Ref<UIPanel> list = AddClippedList();
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < 24; ++i)
        sprites.push_back(SpriteUnder(i < 16 ? hud : *list, atlas.Get(), i));
    Managed::Ref<UISprite> child = SpriteUnder(hud, atlas.Get(), 30);
    child->GetTransform()->SetParent(sprites[2]->GetTransform().Get(), false);
    // Drawn last in its panel once enabled again: it joins the end of the panel's list.
    Managed::Ref<UISprite> last = SpriteUnder(hud, atlas.Get(), 40);
    last->SetDepth(9);
    last->SetEnabled(false);
    sprites[7]->onMoved = Managed::Cast<UIWidget::MovedHandler>(System::MulticastDelegate::Create(
        UIWidget::MovedHandler::StaticClass(), nullptr, *UIHeadsUpFrameTests::MoveListener::StaticClass().FindMethod("Moved")).Get());
    const auto moveWith = [&](std::function<void()> action, float x) {
        UIHeadsUpFrameTests::NextMove() = std::move(action);
        sprites[7]->GetTransform()->SetLocalPosition(VornaEngine::Vector3{x, 20.0f, 0.0f});
    };
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    UISprite& s = *sprites[5];
    const Case cases[] = {
        {"nothing", [] {}},
        {"position", [&] { s.GetTransform()->SetLocalPosition(VornaEngine::Vector3{17.0f, -31.0f, 0.0f}); }},
        {"scale", [&] { s.GetTransform()->SetLocalScale(VornaEngine::Vector3{2.0f, 0.5f, 1.0f}); }},
        // Marked changed where it ends up as it was.
        {"moved and back", [&] {
             const VornaEngine::Vector3 at = s.GetTransform()->GetLocalPosition();
             s.GetTransform()->SetLocalPosition(VornaEngine::Vector3{at.x + 5.0f, at.y, at.z});
             s.GetTransform()->SetLocalPosition(at);
         }},
        {"parent's position", [&] { sprites[2]->GetTransform()->SetLocalPosition(VornaEngine::Vector3{-60.0f, 44.0f, 0.0f}); }},
        {"parent", [&] { s.GetTransform()->SetParent(list->GetTransform().Get(), false); }},
        {"colour", [&] { s.SetColor(VornaEngine::Color{0.25f, 0.5f, 1.0f, 1.0f}); }},
        {"alpha", [&] { s.SetAlpha(0.5f); }},
        // A widget under another widget takes its alpha from that widget, one right under its
        // panel from the panel: each path of the chain alpha, and a move from one to the other.
        {"parent's alpha", [&] { sprites[2]->SetAlpha(0.5f); }},
        {"under a widget", [&] { sprites[9]->GetTransform()->SetParent(sprites[10]->GetTransform().Get(), false); }},
        {"its widget's alpha", [&] { sprites[10]->SetAlpha(0.75f); }},
        {"own panel's alpha", [&] { hud.SetAlpha(0.5f); }},
        {"hidden by alpha", [&] { sprites[2]->SetAlpha(0.0f); }},
        {"panel alpha", [&] { list->SetAlpha(0.25f); }},
        {"depth", [&] { sprites[1]->SetDepth(7); }},
        {"disabled", [&] { sprites[3]->SetEnabled(false); }},
        {"enabled again", [&] { sprites[3]->SetEnabled(true); }},
        {"inactive", [&] { sprites[4]->GetGameObject()->SetActive(false); }},
        {"clip offset", [&] { list->SetClipOffset(VornaEngine::Vector2{0.0f, 40.0f}); }},
        {"clip region", [&] { list->SetBaseClipRegion(VornaEngine::Vector4{10.0f, 0.0f, 120.0f, 60.0f}); }},
        {"sprite", [&] { sprites[6]->SetSpriteName(System::String::New("t").Get()); }},
        {"size", [&] { sprites[7]->SetDimensions(34, 12); }},
        // Geometry of another vertex count: tiled, a widget gives many quads, then one again.
        {"tiled", [&] { sprites[12]->SetSpriteType(UISpriteBase::Tiled); }},
        {"one quad again", [&] { sprites[12]->SetSpriteType(UISpriteBase::Simple); }},
        // Anchoring marks a widget behind its camera without marking it changed.
        {"behind the camera", [&] { sprites[8]->inFrontOfCamera = false; }},
        {"in front again", [&] { sprites[8]->inFrontOfCamera = true; }},
        // Mid-pass, from the moved widget's callback: a widget joins the end of the list, then
        // one after the moved widget leaves (the rest move up a slot).
        {"joined mid-pass", [&] { moveWith([&] { last->SetEnabled(true); }, -100.0f); }},
        {"left mid-pass", [&] { moveWith([&] { sprites[1]->SetEnabled(false); }, -120.0f); }},
        // A widget later in the list (of a greater depth) moved by the callback, and another one
        // marked changed: the quiet widgets after the moved one are looked at anew.
        {"moved mid-pass", [&] { moveWith([&] { sprites[11]->GetTransform()->SetLocalPosition(VornaEngine::Vector3{90.0f, -70.0f, 0.0f}); }, -140.0f); }},
        {"recoloured mid-pass", [&] { moveWith([&] { sprites[14]->SetColor(VornaEngine::Color{1.0f, 0.5f, 0.25f, 0.5f}); }, -160.0f); }},
    };
    for (const Case& c : cases)
    {
        c.change();
        Frame();
        ExpectBoundsFollowVertices({&hud, list.Get()}, c.name);
        const std::vector<float> passed = DrawnGeometry({&hud, list.Get()});
        const std::vector<std::string> passedStates = DrawCallStates({&hud, list.Get()}, false);
        Frame();
        ExpectBoundsFollowVertices({&hud, list.Get()}, c.name);
        ExpectPlainChainAlphas({&hud, list.Get()}, c.name);
        const std::vector<float> quiet = DrawnGeometry({&hud, list.Get()});
        const std::vector<std::string> quietStates = DrawCallStates({&hud, list.Get()}, false);
        UIPanel::ForceRebuild();
        ExpectBoundsFollowVertices({&hud, list.Get()}, c.name);
        const std::vector<float> forced = DrawnGeometry({&hud, list.Get()});
        const std::vector<std::string> forcedStates = DrawCallStates({&hud, list.Get()});
        RebuildAfresh({&hud, list.Get()});
        ExpectBoundsFollowVertices({&hud, list.Get()}, c.name);
        const std::vector<float> rebuilt = DrawnGeometry({&hud, list.Get()});
        const std::vector<std::string> rebuiltStates = DrawCallStates({&hud, list.Get()});
        const std::vector<std::string> rebuiltStatesBesidesDepths = DrawCallStates({&hud, list.Get()}, false);
        EXPECT_EQ(passed, rebuilt) << c.name;
        EXPECT_EQ(quiet, rebuilt) << c.name;
        EXPECT_EQ(forced, rebuilt) << c.name;
        EXPECT_EQ(passedStates, rebuiltStatesBesidesDepths) << c.name;
        EXPECT_EQ(quietStates, rebuiltStatesBesidesDepths) << c.name;
        EXPECT_EQ(forcedStates, rebuiltStates) << c.name;
    }
}

// The passes look a few slots ahead in a panel's list: lists of every length up to past the
// look-ahead, with the slot before the last empty or not, draw a moved last widget, a recoloured
// first one and a forced rebuild as a full rebuild draws them.
TEST_F(UIHeadsUpFrameTest, ListsAroundTheLookAheadDrawAsAFullRebuildDrawsThem)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    for (int32_t length = 1; length <= 9; ++length)
        for (const bool emptySlot : {false, true})
        {
            if (emptySlot && length < 2)
                continue;
            const std::string name = std::to_string(length) + (emptySlot ? " widgets, one slot empty" : " widgets");
            std::vector<Managed::Ref<UISprite>> sprites;
            for (int32_t i = 0; i < length; ++i)
                sprites.push_back(SpriteUnder(hud, atlas.Get(), i));
            for (int32_t frame = 0; frame < 2; ++frame)
                Frame();
            UIPanel::WidgetList& widgets = *hud.widgetList;
            ASSERT_EQ(length, widgets.size) << name;
            if (emptySlot)
                widgets[length - 2] = nullptr;
            const auto expectAsRebuilt = [&](const char* step) {
                const std::vector<float> passed = DrawnGeometry({&hud});
                const std::vector<std::string> passedStates = DrawCallStates({&hud}, false);
                RebuildAfresh({&hud});
                EXPECT_EQ(passed, DrawnGeometry({&hud})) << name << ", " << step;
                EXPECT_EQ(passedStates, DrawCallStates({&hud}, false)) << name << ", " << step;
            };
            UIWidget* lastWidget = widgets[length - 1].Get();
            lastWidget->GetTransform()->SetLocalPosition(VornaEngine::Vector3{70.0f, -50.0f, 0.0f});
            Frame();
            expectAsRebuilt("moved last");
            widgets[0].Get()->SetColor(VornaEngine::Color{0.5f, 1.0f, 0.25f, 1.0f});
            Frame();
            expectAsRebuilt("recoloured first");
            UIPanel::ForceRebuild();
            expectAsRebuilt("forced rebuild");
            for (const Managed::Ref<UISprite>& sprite : sprites)
                VornaEngine::Object::DestroyImmediate(sprite->GetGameObject().Get(), false);
            widgets.Clear();
            Frame();
        }
}

// A widget left in its panel's list while disabled (its class keeps it there) is passed over by
// the panels' pass, and the widget after it still has its pass: the disabled one's moved
// transform keeps its changed flag, the next one's is taken, and the frame draws as a full
// rebuild draws it.
TEST_F(UIHeadsUpFrameTest, AWidgetLeftInItsListWhileDisabledIsPassedOverAndTheNextOneIsNot)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    SpriteUnder(hud, atlas.Get(), 0);
    Managed::Ref<UIHeadsUpFrameTests::KeptWhenDisabledSprite> kept = SpriteUnder<UIHeadsUpFrameTests::KeptWhenDisabledSprite>(hud, atlas.Get(), 1);
    Managed::Ref<UISprite> next = SpriteUnder(hud, atlas.Get(), 2);
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    kept->SetEnabled(false);
    ASSERT_EQ(kept->panel.Get(), &hud);
    ASSERT_LT(hud.widgetList->IndexOf(kept.Get()), hud.widgetList->IndexOf(next.Get()));

    kept->GetTransform()->SetLocalPosition(VornaEngine::Vector3{60.0f, 30.0f, 0.0f});
    next->GetTransform()->SetLocalPosition(VornaEngine::Vector3{-60.0f, 30.0f, 0.0f});
    Frame();
    EXPECT_TRUE(kept->GetTransform()->GetHasChanged());
    EXPECT_FALSE(next->GetTransform()->GetHasChanged());
    const std::vector<float> passed = DrawnGeometry({&hud});
    RebuildAfresh({&hud});
    EXPECT_EQ(passed, DrawnGeometry({&hud}));
}

// A widget its class keeps in its panel's list while disabled, or while its object is inactive,
// is drawn by neither a refill nor a rebuild (each asks every widget it draws whether it is
// enabled and active), and is drawn again by both once it is back.
TEST_F(UIHeadsUpFrameTest, AWidgetKeptInItsListWhileSwitchedOffIsDrawnByNeitherARefillNorARebuild)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    Managed::Ref<UISprite> first = SpriteUnder(hud, atlas.Get(), 0);
    Managed::Ref<UIHeadsUpFrameTests::KeptWhenDisabledSprite> kept = SpriteUnder<UIHeadsUpFrameTests::KeptWhenDisabledSprite>(hud, atlas.Get(), 3);
    Managed::Ref<UISprite> last = SpriteUnder(hud, atlas.Get(), 6);
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    const auto drawnWidgets = [&] {
        int32_t count = 0;
        for (int32_t d = 0; d < hud.drawCallList->size; ++d)
            count += (*hud.drawCallList)[d]->widgetCount;
        return count;
    };
    ASSERT_EQ(3, drawnWidgets());
    struct Case
    {
        const char* name;
        std::function<void(bool)> switchOn;
        // The first widget's new colour, which has its draw call refilled.
        VornaEngine::Color recolour;
    };
    const Case cases[] = {
        {"disabled", [&](bool on) { kept->SetEnabled(on); }, {0.5f, 0.25f, 1.0f, 1.0f}},
        {"inactive", [&](bool on) { kept->GetGameObject()->SetActive(on); }, {1.0f, 0.75f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        c.switchOn(false);
        ASSERT_EQ(kept->panel.Get(), &hud) << c.name;
        first->SetColor(c.recolour);
        Frame();
        EXPECT_EQ(2, drawnWidgets()) << c.name << ", refilled";
        EXPECT_EQ(nullptr, kept->ownDrawCall.Get()) << c.name << ", refilled";
        UIPanel::ForceRebuild();
        EXPECT_EQ(2, drawnWidgets()) << c.name << ", rebuilt";
        EXPECT_EQ(nullptr, kept->ownDrawCall.Get()) << c.name << ", rebuilt";
        c.switchOn(true);
        kept->MarkChanged();
        Frame();
        UIPanel::ForceRebuild();
        EXPECT_EQ(3, drawnWidgets()) << c.name << ", back";
        EXPECT_NE(nullptr, kept->ownDrawCall.Get()) << c.name << ", back";
    }
}

// A static panel's pass follows no widget's transform: a moved widget keeps its changed flag and
// is drawn where it was until it is marked changed, and is then drawn where it is, as a full
// rebuild draws it.
TEST_F(UIHeadsUpFrameTest, AStaticPanelsPassFollowsNoTransformUntilTheWidgetIsMarkedChanged)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < 3; ++i)
        sprites.push_back(SpriteUnder(hud, atlas.Get(), i));
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    hud.staticWidgets = true;
    const std::vector<float> before = DrawnGeometry({&hud});

    sprites[1]->GetTransform()->SetLocalPosition(VornaEngine::Vector3{60.0f, 30.0f, 0.0f});
    Frame();
    EXPECT_TRUE(sprites[1]->GetTransform()->GetHasChanged());
    EXPECT_EQ(before, DrawnGeometry({&hud}));

    sprites[1]->MarkChanged();
    Frame();
    const std::vector<float> passed = DrawnGeometry({&hud});
    EXPECT_NE(before, passed);
    RebuildAfresh({&hud});
    EXPECT_EQ(passed, DrawnGeometry({&hud}));
}

// A widget list whose size (a public field) claims more widgets than its buffer holds raises at
// the first slot past the buffer, as reading that slot does, once every widget before it has had
// its pass: the moved last one's changed flag is taken.
TEST_F(UIHeadsUpFrameTest, APassOverAListLongerThanItsBufferRaisesAtTheFirstSlotPastIt)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    for (int32_t i = 0; i < 3; ++i)
        SpriteUnder(hud, atlas.Get(), i);
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    UIPanel::WidgetList& widgets = *hud.widgetList;
    const int32_t size = widgets.size;
    Managed::Ref<VornaEngine::Transform> moved = widgets[size - 1]->GetTransform();
    moved->SetLocalPosition(VornaEngine::Vector3{50.0f, 60.0f, 0.0f});
    widgets.size = widgets.GetCapacity() + 1;
    UIToolkitUITest::NextFrame();
    EXPECT_THROW(hud.UpdateWidgetGeometry(), Managed::Thrown<System::IndexOutOfRangeException>);
    widgets.size = size;
    EXPECT_FALSE(moved->GetHasChanged());
}

// A panel left with no draw calls, then turned and scaled, places the draw call it gets back with
// its rotation and scale as they are now, to the bit.
TEST_F(UIHeadsUpFrameTest, ADrawCallAPanelGetsBackTakesThePanelsRotationAndScaleAsTheyAreNow)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    Managed::Ref<UIPanel> list = AddClippedList();
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < 8; ++i)
        sprites.push_back(SpriteUnder(*list, atlas.Get(), i + 8));
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    ASSERT_GT(list->drawCallList->size, 0);
    list->SetBaseClipRegion(VornaEngine::Vector4{5000.0f, 5000.0f, 10.0f, 10.0f});
    Frame();
    ASSERT_EQ(list->drawCallList->size, 0);
    VornaEngine::Transform& panel = *list->GetTransform();
    panel.SetLocalEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, 33.0f});
    panel.SetLocalScale(VornaEngine::Vector3{1.5f, 0.75f, 1.0f});
    Frame();
    list->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 300.0f, 100.0f});
    Frame();
    ASSERT_GT(list->drawCallList->size, 0);
    const VornaEngine::Quaternion rotation = panel.GetRotation();
    const VornaEngine::Vector3 scale = panel.GetLossyScale();
    for (int32_t d = 0; d < list->drawCallList->size; ++d)
    {
        VornaEngine::Transform& placed = *(*list->drawCallList)[d]->GetCachedTransform();
        const VornaEngine::Quaternion r = placed.GetRotation();
        const VornaEngine::Vector3 k = placed.GetLocalScale();
        EXPECT_EQ(std::memcmp(&r, &rotation, sizeof(r)), 0) << "draw call " << d << ": rotation " << r.z << " against " << rotation.z;
        EXPECT_EQ(std::memcmp(&k, &scale, sizeof(k)), 0) << "draw call " << d << ": scale " << k.x << ", " << k.y << " against "
                                                         << scale.x << ", " << scale.y;
    }
}

// A forced rebuild leaves every draw call as one made afresh: a change no widget hears of (a
// source material's colour, keyword, texture offset or shader, a material copy written to, a
// widget's geometry written directly) still reaches the draw calls, both of a panel drawing one
// run (whose draw call the rebuild gets back from the pool) and of a panel drawing runs of two
// materials in turn (whose draw calls it gets back the other way round), and two forced rebuilds
// in a row agree with one made afresh.
TEST_F(UIHeadsUpFrameTest, AForcedRebuildLeavesEveryDrawCallAsARebuildAfreshMakesIt)
{
    Managed::Ref<UIAtlas> atlases[2] = {MakeAtlas(16, 16), MakeAtlas(16, 16)};
    for (const Managed::Ref<UIAtlas>& atlas : atlases)
        AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    Managed::Ref<UIPanel> runs = AddPanel(MakeObject("runs").Get());
    runs->SetDepth(1);
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < 6; ++i)
        sprites.push_back(SpriteUnder(hud, atlases[0].Get(), i));
    // Runs of three, whose draw calls keep their arrays when a run shrinks by one.
    for (int32_t i = 0; i < 9; ++i)
    {
        sprites.push_back(SpriteUnder(*runs, atlases[(i / 3) % 2].Get(), i));
        sprites.back()->SetDepth(i);
    }
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    ASSERT_EQ(hud.drawCallList->size, 1);
    ASSERT_EQ(runs->drawCallList->size, 3);

    VornaEngine::Material& first = *atlases[0]->GetDrawMaterial();
    const Managed::Ref<VornaEngine::Material> premultiplied =
        UIToolkitSpriteFixtures::MakeMaterial(kPremultipliedShader, UIToolkitSpriteFixtures::MakeTexture(8, 8).Get());
    const auto copyOf = [](UIPanel& panel, int32_t d) { return (*panel.drawCallList)[d]->GetDynamicMaterial(); };
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"source material's colour",
         [&] { first.SetColorByName(System::String::New("_Color").Get(), VornaEngine::Color{0.5f, 0.25f, 1.0f, 0.75f}); }},
        {"source material's keyword", [&] { first.EnableKeyword(System::String::New("VORNA_TEST_KEYWORD").Get()); }},
        {"source material's texture offset", [&] { first.SetMainTextureOffset(VornaEngine::Vector2{0.25f, -0.5f}); }},
        {"material copies written to", [&] {
             copyOf(hud, 0)->SetColorByName(System::String::New("_Color").Get(), VornaEngine::Color{0.0f, 1.0f, 0.0f, 1.0f});
             copyOf(hud, 0)->SetMainTextureScale(VornaEngine::Vector2{2.0f, 3.0f});
             copyOf(hud, 0)->EnableKeyword(System::String::New("VORNA_OTHER_KEYWORD").Get());
             copyOf(*runs, 1)->SetMainTextureScale(VornaEngine::Vector2{4.0f, 5.0f});
         }},
        {"a widget's colours written directly", [&] {
             GrowList<VornaEngine::Color32>& colours = *sprites[2]->geometryBuffer->cols;
             for (int32_t i = 0; i < colours.size; ++i)
                 colours[i] = VornaEngine::Color32{9, 8, 7, 6};
         }},
        {"a widget's vertices written directly", [&] {
             GrowList<VornaEngine::Vector3>& vertices = *sprites[8]->geometryBuffer->transformedVerts;
             vertices[0] = VornaEngine::Vector3{-3.0f, 5.0f, 0.0f};
         }},
        {"a widget moved", [&] { sprites[4]->GetTransform()->SetLocalPosition(VornaEngine::Vector3{30.0f, -20.0f, 0.0f}); }},
        {"a widget hidden", [&] {
             sprites[0]->SetAlpha(0.0f);
             sprites[6]->SetAlpha(0.0f);
         }},
        {"source material's shader", [&] { first.SetShader(premultiplied->GetShader().Get()); }},
    };
    for (const Case& c : cases)
    {
        // A frame first refills what the last case's rebuild afresh left marked changed.
        Frame();
        c.change();
        UIPanel::ForceRebuild();
        ExpectBoundsFollowVertices({&hud, runs.Get()}, c.name);
        const std::vector<float> forced = DrawnGeometry({&hud, runs.Get()});
        const std::vector<std::string> forcedStates = DrawCallStates({&hud, runs.Get()});
        Frame();
        UIPanel::ForceRebuild();
        const std::vector<float> again = DrawnGeometry({&hud, runs.Get()});
        const std::vector<std::string> againStates = DrawCallStates({&hud, runs.Get()});
        // The direct writes stay as they are through a rebuild afresh too.
        for (UIPanel* panel : {&hud, runs.Get()})
            for (int32_t d = 0; d < panel->drawCallList->size; ++d)
                (*panel->drawCallList)[d]->isDirty = true;
        UIPanel::ForceRebuild();
        const std::vector<float> rebuilt = DrawnGeometry({&hud, runs.Get()});
        const std::vector<std::string> rebuiltStates = DrawCallStates({&hud, runs.Get()});
        EXPECT_EQ(forced, rebuilt) << c.name;
        EXPECT_EQ(again, rebuilt) << c.name;
        EXPECT_EQ(forcedStates, rebuiltStates) << c.name;
        EXPECT_EQ(againStates, rebuiltStates) << c.name;
    }
}

// A draw call's mesh holds what its widgets give after every frame and forced rebuild, whichever
// of its vertex, texture coordinate and colour channels changed, and after a change is undone: its
// meshes read as meshes made anew from the same widgets read.
TEST_F(UIHeadsUpFrameTest, AMeshHoldsEveryChannelAsItsWidgetsGiveItWhicheverChanged)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16);
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    AddSprite(*atlas, "t", 8, 8, 4, 8);
    UIPanel& hud = ScenePanel();
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < 6; ++i)
        sprites.push_back(SpriteUnder(hud, atlas.Get(), i));
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    const auto madeAnew = [&] {
        for (int32_t d = 0; d < hud.drawCallList->size; ++d)
            VornaEngine::Object::DestroyImmediate((*hud.drawCallList)[d]->mesh.Get(), false);
        RebuildAfresh({&hud});
        return DrawnGeometry({&hud});
    };
    UISprite& s = *sprites[3];
    const VornaEngine::Vector3 at = s.GetTransform()->GetLocalPosition();
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"vertices", [&] { s.GetTransform()->SetLocalPosition(VornaEngine::Vector3{at.x + 7.0f, at.y - 3.0f, at.z}); }},
        {"vertices back", [&] { s.GetTransform()->SetLocalPosition(at); }},
        {"texture coordinates", [&] { s.SetSpriteName(System::String::New("t").Get()); }},
        {"texture coordinates back", [&] { s.SetSpriteName(System::String::New("s").Get()); }},
        {"colours", [&] { s.SetColor(VornaEngine::Color{0.25f, 0.5f, 1.0f, 1.0f}); }},
        {"colours back", [&] { s.SetColor(VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f}); }},
        {"all of them", [&] {
             s.GetTransform()->SetLocalPosition(VornaEngine::Vector3{at.x - 9.0f, at.y, at.z});
             s.SetSpriteName(System::String::New("t").Get());
             s.SetColor(VornaEngine::Color{1.0f, 0.0f, 0.0f, 0.5f});
         }},
        {"all of them back", [&] {
             s.GetTransform()->SetLocalPosition(at);
             s.SetSpriteName(System::String::New("s").Get());
             s.SetColor(VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
         }},
        {"nothing", [] {}},
    };
    // The cases end where they began: run once on the same meshes throughout, then again with
    // meshes made anew after each.
    std::vector<std::vector<float>> passed, forced;
    for (const Case& c : cases)
    {
        c.change();
        Frame();
        passed.push_back(DrawnGeometry({&hud}));
        UIPanel::ForceRebuild();
        forced.push_back(DrawnGeometry({&hud}));
    }
    for (size_t k = 0; k < std::size(cases); ++k)
    {
        cases[k].change();
        Frame();
        const std::vector<float> made = madeAnew();
        EXPECT_EQ(passed[k], made) << cases[k].name;
        EXPECT_EQ(forced[k], made) << cases[k].name;
    }
}

// A rebuild takes its draw calls back from the pool, the last released first. One that only its
// own switching off and on would change stays active through the rebuild and comes back as that
// switching leaves it: its old material copy destroyed and a new one drawn, in the active list in
// the build's order. One with anything else on its object (a behaviour counting its callbacks) is
// switched off and on, once each way, and both come out alike. The draw calls a smaller rebuild
// does not take back end up switched off in the pool.
TEST_F(UIHeadsUpFrameTest, ADrawCallTakenBackInTheSamePassIsLeftAsSwitchingItOffAndOnLeavesIt)
{
    Managed::Ref<UIAtlas> atlases[2] = {MakeAtlas(16, 16), MakeAtlas(16, 16)};
    for (const Managed::Ref<UIAtlas>& atlas : atlases)
        AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < 6; ++i)
    {
        sprites.push_back(SpriteUnder(hud, atlases[(i / 2) % 2].Get(), i));
        sprites.back()->SetDepth(i);
    }
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    ASSERT_EQ(hud.drawCallList->size, 3);

    std::vector<std::string> states[2];
    std::vector<float> geometry[2];
    for (const bool counted : {false, true})
    {
        std::vector<Managed::Ref<UIDrawCall>> before;
        std::vector<Managed::Ref<VornaEngine::Material>> copies;
        std::vector<Managed::Ref<UIHeadsUpFrameTests::SwitchCounter>> counters;
        for (int32_t d = 0; d < 3; ++d)
        {
            before.push_back((*hud.drawCallList)[d]);
            copies.push_back(before.back()->GetDynamicMaterial());
            ASSERT_TRUE(copies.back()) << d;
            if (counted)
                counters.push_back(before.back()->GetGameObject()->AddComponentOfType<UIHeadsUpFrameTests::SwitchCounter>());
        }
        std::vector<int32_t> enables, disables;
        for (const auto& counter : counters)
        {
            enables.push_back(counter->enables);
            disables.push_back(counter->disables);
        }
        UIPanel::ForceRebuild();
        ASSERT_EQ(hud.drawCallList->size, 3) << counted;
        UIDrawCall::List& active = UIDrawCall::GetActiveList();
        ASSERT_EQ(active.size, 3) << counted;
        for (int32_t d = 0; d < 3; ++d)
        {
            UIDrawCall& drawCall = *(*hud.drawCallList)[d];
            EXPECT_EQ(&drawCall, before[size_t(2 - d)].Get()) << counted << ", draw call " << d;
            EXPECT_EQ(active[d].Get(), &drawCall) << counted << ", draw call " << d;
            EXPECT_TRUE(drawCall.GetGameObject()->GetActiveSelf()) << counted << ", draw call " << d;
            EXPECT_NE(drawCall.GetDynamicMaterial().Get(), copies[size_t(2 - d)].Get()) << counted << ", draw call " << d;
            EXPECT_EQ(drawCall.meshRenderer->GetSharedMaterial().Get(), drawCall.GetDynamicMaterial().Get()) << counted << ", draw call " << d;
        }
        for (size_t k = 0; k < counters.size(); ++k)
        {
            EXPECT_EQ(counters[k]->enables, enables[k] + 1) << "draw call " << k;
            EXPECT_EQ(counters[k]->disables, disables[k] + 1) << "draw call " << k;
        }
        EXPECT_EQ(UIDrawCall::GetPooledList().size, 0) << counted;
        states[counted ? 1 : 0] = DrawCallStates({&hud});
        geometry[counted ? 1 : 0] = DrawnGeometry({&hud});
        // The frame's delayed calls destroy what the rebuild let go.
        GetDelayedCallManager().Update(kRunDynamicFrameRate);
        for (size_t k = 0; k < copies.size(); ++k)
            EXPECT_FALSE(VornaEngine::Object::OperatorBool(copies[k].Get())) << counted << ", copy " << k;
        for (const auto& counter : counters)
            VornaEngine::Object::DestroyImmediate(counter.Get(), false);
    }
    EXPECT_EQ(states[0], states[1]);
    EXPECT_EQ(geometry[0], geometry[1]);

    // The last run hidden, the rebuild takes back two of its three draw calls.
    std::vector<Managed::Ref<UIDrawCall>> released;
    for (int32_t d = 0; d < 3; ++d)
        released.push_back((*hud.drawCallList)[d]);
    sprites[4]->SetAlpha(0.0f);
    sprites[5]->SetAlpha(0.0f);
    UIPanel::ForceRebuild();
    ASSERT_EQ(hud.drawCallList->size, 2);
    EXPECT_EQ((*hud.drawCallList)[0].Get(), released[2].Get());
    EXPECT_EQ((*hud.drawCallList)[1].Get(), released[1].Get());
    UIDrawCall& left = *released[0];
    ASSERT_EQ(UIDrawCall::GetPooledList().size, 1);
    EXPECT_EQ(UIDrawCall::GetPooledList()[0].Get(), &left);
    EXPECT_FALSE(left.GetGameObject()->GetActiveSelf());
    EXPECT_FALSE(left.GetSourceMaterial());
    EXPECT_FALSE(left.GetDynamicMaterial());
    EXPECT_FALSE(left.panel);
    EXPECT_EQ(UIDrawCall::GetActiveList().size, 2);
}

// A rebuild's draw calls follow the widgets' materials run by run, each taking its material's
// texture and shader as they are when it is built, however the materials alternate between
// neighbouring widgets and whatever changed a material between two frames.
// With its shader found by name, a draw call taken back in the same pass for the same source
// material, texture, shader and clipping keeps its copy, refreshed from the source: it reads as the
// new copy switching the draw call off and on makes. Changed clipping makes a new one.
TEST_F(UIHeadsUpFrameTest, ATakenBackDrawCallKeepsItsCopyRefreshedWhileItsInputsStay)
{
    Object* previousMapper = GetManagerFromContext(kScriptMapperSlot);
    auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mapper->Reset();
    SetManagerInContext(kScriptMapperSlot, mapper);
    Managed::Ref<UIAtlas> atlas = MakeAtlas(16, 16, "Vorna/UI Colored");
    AddSprite(*atlas, "s", 0, 0, 8, 8);
    Managed::Ref<VornaEngine::Material> source = atlas->GetDrawMaterial();
    mapper->AddShader(static_cast<::Shader*>(source->GetShader()->GetCachedPtr()), "Vorna/UI Colored");
    Managed::Ref<VornaEngine::Material> clipped = UIToolkitSpriteFixtures::MakeMaterial("Hidden/Vorna/UI Colored 1", UIToolkitSpriteFixtures::MakeTexture(8, 8).Get());
    mapper->AddShader(static_cast<::Shader*>(clipped->GetShader()->GetCachedPtr()), "Hidden/Vorna/UI Colored 1");
    UIPanel& hud = ScenePanel();
    SpriteUnder(hud, atlas.Get(), 0);
    SpriteUnder(hud, atlas.Get(), 1);
    for (int32_t frame = 0; frame < 3; ++frame)
        Frame();
    ASSERT_EQ(hud.drawCallList->size, 1);
    std::vector<std::string> states[2];
    for (const bool switched : {false, true})
    {
        Managed::Ref<UIDrawCall> drawCall = (*hud.drawCallList)[0];
        Managed::Ref<VornaEngine::Material> copy = drawCall->GetDynamicMaterial();
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->GetShader().Get(), source->GetShader().Get());
        Managed::Ref<UIHeadsUpFrameTests::SwitchCounter> counter;
        if (switched)
            counter = drawCall->GetGameObject()->AddComponentOfType<UIHeadsUpFrameTests::SwitchCounter>();
        source->SetMainTextureScale(VornaEngine::Vector2{0.5f, switched ? 2.0f : 3.0f});
        source->SetName(System::String::New("renamed").Get());
        UIPanel::ForceRebuild();
        ASSERT_EQ(hud.drawCallList->size, 1);
        UIDrawCall& after = *(*hud.drawCallList)[0];
        EXPECT_EQ(&after, drawCall.Get()) << switched;
        EXPECT_EQ(after.GetDynamicMaterial().Get() == copy.Get(), !switched);
        EXPECT_EQ(after.meshRenderer->GetSharedMaterial().Get(), after.GetDynamicMaterial().Get()) << switched;
        EXPECT_EQ(after.GetDynamicMaterial()->GetMainTextureScale().y, switched ? 2.0f : 3.0f);
        EXPECT_EQ(System::String::ToUTF8(after.GetDynamicMaterial()->GetName().Get()), std::string(UIDrawCall::kNamePrefix) + "renamed");
        // The same source scale either way, for the states compared below.
        source->SetMainTextureScale(VornaEngine::Vector2{1.0f, 1.0f});
        after.GetDynamicMaterial()->SetMainTextureScale(VornaEngine::Vector2{1.0f, 1.0f});
        states[switched ? 1 : 0] = DrawCallStates({&hud});
        GetDelayedCallManager().Update(kRunDynamicFrameRate);
        EXPECT_EQ(VornaEngine::Object::OperatorBool(copy.Get()), !switched);
        if (counter)
            VornaEngine::Object::DestroyImmediate(counter.Get(), false);
    }
    EXPECT_EQ(states[0], states[1]);

    Managed::Ref<VornaEngine::Material> copy = (*hud.drawCallList)[0]->GetDynamicMaterial();
    hud.SetClipping(UIPanel::Soft);
    hud.SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 4000.0f, 4000.0f});
    UIPanel::ForceRebuild();
    ASSERT_EQ(hud.drawCallList->size, 1);
    Managed::Ref<VornaEngine::Material> remade = (*hud.drawCallList)[0]->GetDynamicMaterial();
    ASSERT_TRUE(remade);
    EXPECT_NE(remade.Get(), copy.Get());
    EXPECT_EQ(remade->GetShader().Get(), clipped->GetShader().Get());
    SetManagerInContext(kScriptMapperSlot, previousMapper);
    DestroySingleObject(mapper);
}

TEST_F(UIHeadsUpFrameTest, ARebuildsDrawCallsTakeEachMaterialsTextureAndShaderAsTheyAre)
{
    Managed::Ref<UIAtlas> atlases[2] = {MakeAtlas(16, 16), MakeAtlas(16, 16)};
    for (const Managed::Ref<UIAtlas>& atlas : atlases)
        AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    // One depth each, so the panel keeps them in this order: runs of one material and lone ones.
    const int32_t kAtlasOf[] = {0, 0, 1, 0, 1, 1, 0, 1};
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < int32_t(std::size(kAtlasOf)); ++i)
    {
        sprites.push_back(SpriteUnder(hud, atlases[kAtlasOf[i]].Get(), i));
        sprites.back()->SetDepth(i);
    }
    Frame();

    VornaEngine::Material& first = *atlases[0]->GetDrawMaterial();
    VornaEngine::Material& second = *atlases[1]->GetDrawMaterial();
    const Managed::Ref<VornaEngine::Shader> plainShader = second.GetShader();
    const Managed::Ref<VornaEngine::Texture2D> otherTexture = UIToolkitSpriteFixtures::MakeTexture(16, 16);
    const Managed::Ref<VornaEngine::Texture2D> smallTexture = UIToolkitSpriteFixtures::MakeTexture(8, 8);
    const Managed::Ref<VornaEngine::Material> premultiplied =
        UIToolkitSpriteFixtures::MakeMaterial(kPremultipliedShader, otherTexture.Get());
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"first material's texture", [&] { first.SetMainTexture(otherTexture.Get()); }},
        {"second material's shader", [&] { second.SetShader(premultiplied->GetShader().Get()); }},
        {"both materials' textures", [&] {
             second.SetMainTexture(otherTexture.Get());
             first.SetMainTexture(smallTexture.Get());
         }},
        // The widget leaves its panel and joins it again in its own update.
        {"a lone widget joins its neighbours' material", [&] {
             sprites[2]->SetAtlas(atlases[0].Get());
             sprites[2]->OnFrame();
         }},
        {"first material's shader", [&] { first.SetShader(premultiplied->GetShader().Get()); }},
        // The widgets after the first of a run take both answers from what the run's first read.
        {"second material's texture and shader together", [&] {
             second.SetMainTexture(smallTexture.Get());
             second.SetShader(plainShader.Get());
         }},
    };
    for (const Case& c : cases)
    {
        // A frame first refills what the last case's rebuild afresh left marked changed.
        Frame();
        c.change();
        UIPanel::ForceRebuild();
        ExpectBoundsFollowVertices({&hud}, c.name);
        // The runs of one material in widget order, each with its widget count.
        std::vector<std::pair<VornaEngine::Material*, int32_t>> runs;
        for (const Managed::Ref<UISprite>& sprite : sprites)
        {
            VornaEngine::Material* material = sprite->GetMaterial().Get();
            if (runs.empty() || runs.back().first != material)
                runs.push_back({material, 0});
            ++runs.back().second;
        }
        ASSERT_EQ(hud.drawCallList->size, int32_t(runs.size())) << c.name;
        for (int32_t d = 0; d < hud.drawCallList->size; ++d)
        {
            UIDrawCall& drawCall = *(*hud.drawCallList)[d];
            VornaEngine::Material& material = *runs[size_t(d)].first;
            EXPECT_EQ(drawCall.GetSourceMaterial().Get(), &material) << c.name << ", draw call " << d;
            EXPECT_EQ(drawCall.GetMainTexture().Get(), material.GetMainTexture().Get()) << c.name << ", draw call " << d;
            ASSERT_TRUE(drawCall.GetDynamicMaterial()) << c.name << ", draw call " << d;
            EXPECT_EQ(drawCall.GetDynamicMaterial()->GetMainTexture().Get(), material.GetMainTexture().Get()) << c.name << ", draw call " << d;
            EXPECT_EQ(drawCall.GetDynamicMaterial()->GetShader().Get(), material.GetShader().Get()) << c.name << ", draw call " << d;
            EXPECT_EQ(drawCall.widgetCount, runs[size_t(d)].second) << c.name << ", draw call " << d;
        }
    }
}

// Sprites of classes that answer their material or texture their own way sit between plain ones
// of one atlas, right after single plain ones and after runs of them (whose later sprites borrow
// what the one before borrowed): a rebuild batches each by what its own reads give, run by run.
TEST_F(UIHeadsUpFrameTest, ARebuildBatchesDerivedSpritesByTheirOwnReads)
{
    Managed::Ref<UIAtlas> atlases[2] = {MakeAtlas(16, 16), MakeAtlas(16, 16)};
    for (const Managed::Ref<UIAtlas>& atlas : atlases)
        AddSprite(*atlas, "s", 0, 0, 8, 8);
    UIPanel& hud = ScenePanel();
    const Managed::Ref<VornaEngine::Texture2D> otherTexture = UIToolkitSpriteFixtures::MakeTexture(8, 8);
    // 0: plain, 1: a chosen material, 2: a chosen texture, one depth each in this order.
    const int32_t kKindOf[] = {0, 0, 1, 0, 2, 0, 1, 1, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0};
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int32_t i = 0; i < int32_t(std::size(kKindOf)); ++i)
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("sprite", hud.GetGameObject().Get());
        Managed::Ref<UISprite> sprite;
        if (kKindOf[i] == 1)
        {
            auto chosen = object->AddComponentOfType<UIHeadsUpFrameTests::ChosenMaterialSprite>();
            chosen->chosen = atlases[1]->GetDrawMaterial();
            sprite = chosen;
        }
        else if (kKindOf[i] == 2)
        {
            auto chosen = object->AddComponentOfType<UIHeadsUpFrameTests::ChosenTextureSprite>();
            chosen->chosen = otherTexture;
            sprite = chosen;
        }
        else
            sprite = object->AddComponentOfType<UISprite>();
        sprite->SetAtlas(atlases[0].Get());
        sprite->SetSpriteName(System::String::New("s").Get());
        sprite->SetDimensions(20, 20);
        sprite->SetDepth(i);
        sprite->GetTransform()->SetLocalPosition(VornaEngine::Vector3{float(i) * 24.0f - 120.0f, 0.0f, 0.0f});
        sprite->Start();
        sprites.push_back(sprite);
    }
    for (int32_t frame = 0; frame < 2; ++frame)
        Frame();
    UIPanel::ForceRebuild();

    // The runs of one material and texture in widget order, each with its widget count.
    struct Run
    {
        VornaEngine::Material* material;
        VornaEngine::Texture* texture;
        int32_t widgets;
    };
    std::vector<Run> runs;
    for (const Managed::Ref<UISprite>& sprite : sprites)
    {
        VornaEngine::Material* material = sprite->GetMaterial().Get();
        VornaEngine::Texture* texture = sprite->GetMainTexture().Get();
        if (runs.empty() || runs.back().material != material || runs.back().texture != texture)
            runs.push_back({material, texture, 0});
        ++runs.back().widgets;
    }
    ASSERT_EQ(hud.drawCallList->size, int32_t(runs.size()));
    for (int32_t d = 0; d < hud.drawCallList->size; ++d)
    {
        UIDrawCall& drawCall = *(*hud.drawCallList)[d];
        EXPECT_EQ(drawCall.GetSourceMaterial().Get(), runs[size_t(d)].material) << "draw call " << d;
        EXPECT_EQ(drawCall.GetMainTexture().Get(), runs[size_t(d)].texture) << "draw call " << d;
        EXPECT_EQ(drawCall.widgetCount, runs[size_t(d)].widgets) << "draw call " << d;
    }
}
