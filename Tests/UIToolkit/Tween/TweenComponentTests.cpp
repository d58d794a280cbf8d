// The concrete tweens: each one's value half way and past the end (an overshooting curve passes
// the end value only for the unclamped ones), whole-pixel sizes, the light switch, the long way
// round of Euler angles, anchored positions, the pose tween's attaching, Begin with no duration,
// and the volume tween without a source.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "Tests/UIToolkit/UI/UIToolkitSpriteFixtures.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenColor.h"
#include "UIToolkit/Tween/TweenFieldOfView.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenRotation.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/TweenVolume.h"
#include "UIToolkit/Tween/TweenWidth.h"

using Managed::Ref;
using VornaEngine::Color;
using VornaEngine::Quaternion;
using VornaEngine::Vector3;

namespace
{
using TweenComponentTest = UIToolkitScene;

// Applies the concrete tweens to real widgets, cameras, transforms, lights and materials and reads
// the results back from those objects. Most tests call OnUpdate or SetValue directly, or Begin
// with a duration of 0, so they need neither a clock nor frames. Tweens added by hand are disabled
// where the test alone should write values. The log class below collects messages for as long as
// it is in scope, and one test reads menu paths and method attributes from the managed classes
// instead of running a tween.
class TweenLog
{
public:
    TweenLog() { RegisterLogMessageCallback(&Record, this); }
    // Unregisters the same function and pointer pair that was registered; otherwise a later
    // message would be written into a dead object.
    ~TweenLog() { UnregisterLogMessageCallback(&Record, this); }
    // Counts messages that contain the text, so a message holding it twice still counts once.
    size_t Count(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& message : m_Messages)
            n += message.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    // The callback hands its pointer back as const. Casting that away is valid because the
    // registered object is not const.
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<TweenLog*>(const_cast<void*>(self))->m_Messages.push_back(message);
    }
    std::vector<std::string> m_Messages;
};
}

TEST_F(TweenComponentTest, EachTweenHalfWayAndPastTheEndOnlyTheUnclampedOnesOvershoot)
{
    // Each row makes its tween only when its turn comes, and reads the one property which that
    // tween drives. The two numbers are the expected values at factors 0.5 and 1.5.
    struct Row
    {
        const char* name;
        std::function<UITweenBase*()> make;
        std::function<float()> read;
        float half;
        float overshoot;
    };
    Ref<UIWidget> widget = MakeWidget("widget", 100, 100);
    Ref<VornaEngine::Camera> camera = MakeCamera("camera", false);
    Ref<VornaEngine::GameObject> plain = MakeObject("plain");
    // The tag is a null pointer that only carries the tween type into the lambda and is never
    // dereferenced.
    auto add = [](VornaEngine::GameObject* object, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        Ref<T> tween = object->AddComponentOfType<T>();
        // Several tweens share one object, so each is disabled and writes only when OnUpdate is
        // called here.
        tween->SetEnabled(false);
        return tween;
    };
    VornaEngine::GameObject* w = widget->GetGameObject().Get();
    VornaEngine::GameObject* c = camera->GetGameObject().Get();
    // The rows return raw pointers; these references keep the tweens alive while they are used.
    std::vector<Ref<UITweenBase>> keep;
    // Unclamped tweens run on past the end: the field of view from 40 to 60 gives 40 + 1.5 * 20 =
    // 70. Alpha, colour and rotation stop at the end value, so the rotation stays at 90 instead of
    // reaching 135.
    const Row rows[] = {
        {"alpha", [&] { auto t = add(w, (TweenAlpha*)nullptr); t->from = 0.0f; t->to = 1.0f; keep.push_back(t); return t.Get(); },
         [&] { return widget->GetAlpha(); }, 0.5f, 1.0f},
        {"color", [&] { auto t = add(w, (TweenColor*)nullptr); t->from = Color{0, 0, 0, 1}; t->to = Color{1, 1, 1, 1}; keep.push_back(t); return t.Get(); },
         [&] { return widget->GetColor().r; }, 0.5f, 1.0f},
        {"field of view", [&] { auto t = add(c, (TweenFieldOfView*)nullptr); t->from = 40.0f; t->to = 60.0f; keep.push_back(t); return t.Get(); },
         [&] { return camera->GetFieldOfView(); }, 50.0f, 70.0f},
        {"orthographic size", [&] { auto t = add(c, (TweenOrthographicSize*)nullptr); t->from = 1.0f; t->to = 3.0f; keep.push_back(t); return t.Get(); },
         [&] { return camera->GetOrthographicSize(); }, 2.0f, 4.0f},
        {"width", [&] { auto t = add(w, (TweenWidth*)nullptr); t->from = 100; t->to = 200; keep.push_back(t); return t.Get(); },
         [&] { return float(widget->GetWidth()); }, 150.0f, 250.0f},
        {"height", [&] { auto t = add(w, (TweenHeight*)nullptr); t->from = 100; t->to = 200; keep.push_back(t); return t.Get(); },
         [&] { return float(widget->GetHeight()); }, 150.0f, 250.0f},
        {"position", [&] { auto t = add(plain.Get(), (TweenPosition*)nullptr); t->from = Vector3{}; t->to = Vector3{10, 20, 0}; keep.push_back(t); return t.Get(); },
         [&] { return plain->GetTransform()->GetLocalPosition().y; }, 10.0f, 30.0f},
        {"rotation", [&] { auto t = add(plain.Get(), (TweenRotation*)nullptr); t->from = Vector3{}; t->to = Vector3{0, 90, 0}; keep.push_back(t); return t.Get(); },
         [&] { return plain->GetTransform()->GetLocalRotation().GetEulerAngles().y; }, 45.0f, 90.0f},
        {"scale", [&] { auto t = add(plain.Get(), (TweenScale*)nullptr); t->from = Vector3{1, 1, 1}; t->to = Vector3{3, 3, 3}; keep.push_back(t); return t.Get(); },
         [&] { return plain->GetTransform()->GetLocalScale().x; }, 2.0f, 4.0f},
    };
    for (const Row& row : rows)
    {
        UITweenBase* tween = row.make();
        tween->OnUpdate(0.5f, false);
        EXPECT_NEAR(row.read(), row.half, 1e-3f) << row.name;
        // A factor above 1 is what an overshooting curve passes on.
        tween->OnUpdate(1.5f, false);
        EXPECT_NEAR(row.read(), row.overshoot, 1e-3f) << row.name;
    }
}

TEST_F(TweenComponentTest, SizesAreWholePixelsWithHalvesToEvenAndEulerAnglesTurnTheLongWay)
{
    Ref<UIWidget> widget = MakeWidget("widget", 100, 100);
    Ref<TweenWidth> width = TweenWidth::Begin(widget.Get(), 1.0f, 101);
    // Begin takes the starting value from the widget's present width.
    EXPECT_EQ(width->from, 100);
    width->OnUpdate(0.5f, false);
    // Half way from 100 to 101 is 100.5, which goes to the even neighbour, 100; rounding halves up
    // would give 101.
    EXPECT_EQ(widget->GetWidth(), 100);

    Ref<VornaEngine::GameObject> turner = MakeObject("turner");
    turner->GetTransform()->SetLocalRotation(Quaternion::EulerFromAngles(0.0f, 350.0f, 0.0f));
    Ref<TweenRotation> rotation = TweenRotation::Begin(turner.Get(), 1.0f, Quaternion::EulerFromAngles(0.0f, 10.0f, 0.0f));
    EXPECT_NEAR(rotation->from.y, 350.0f, 1e-3f);
    EXPECT_NEAR(rotation->to.y, 10.0f, 1e-3f);
    rotation->OnUpdate(0.5f, false);
    // The angles are interpolated as plain numbers: (350 + 10) / 2 = 180, so the object turns back
    // through 340 degrees instead of on through 20.
    EXPECT_NEAR(turner->GetTransform()->GetLocalRotation().GetEulerAngles().y, 180.0f, 1e-2f);
    rotation->useSlerp = true;
    rotation->OnUpdate(0.5f, false);
    const float shortWay = turner->GetTransform()->GetLocalRotation().GetEulerAngles().y;
    // Slerp takes the short way through 0. Rounding may leave the angle just above 0 or just below
    // 360, so both are accepted.
    EXPECT_TRUE(shortWay < 1e-2f || shortWay > 360.0f - 1e-2f) << shortWay;
}

TEST_F(TweenComponentTest, AColourTweenOnALightSwitchesItOffNearBlack)
{
    Ref<VornaEngine::GameObject> lamp = MakeObject("lamp");
    Ref<VornaEngine::Light> light = lamp->AddComponentOfType<VornaEngine::Light>();
    ASSERT_TRUE(light);
    Ref<TweenColor> tween = TweenColor::Begin(lamp.Get(), 1.0f, Color{0.0f, 0.0f, 0.0f, 1.0f});
    // Begin found the light on the object by itself.
    EXPECT_EQ(tween->light.Get(), light.Get());
    // The channels add up to only about 0.01, which switches the light off; 0.02 in red alone,
    // below, switches it on again.
    tween->SetValue(Color{0.004f, 0.003f, 0.003f, 1.0f});
    EXPECT_FALSE(light->GetEnabled());
    tween->SetValue(Color{0.02f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(light->GetEnabled());
    EXPECT_NEAR(tween->GetValue().r, 0.02f, 1e-6f);
}

TEST_F(TweenComponentTest, ALocalPositionTweenMovesAnAnchoredWidgetAndItsOffsetsByWholePixels)
{
    Ref<UIWidget> frame = MakeWidget("frame", 200, 200);
    Ref<UIWidget> widget = MakeWidget("anchored", 10, 10);
    // The assertions below show which offsets are which: the 10 belongs to the left side and the
    // -40 to the top.
    widget->AnchorToWithOffsets(frame->GetGameObject().Get(), 10, 20, -30, -40);
    const Vector3 before = widget->GetCachedTransform()->GetLocalPosition();
    // The fractions are chosen to round in different directions: 10.6 becomes 11 and -3.4 becomes
    // -3.
    Ref<TweenPosition> tween = TweenPosition::Begin(widget->GetGameObject().Get(), 1.0f, before + Vector3{10.6f, -3.4f, 0.0f});
    EXPECT_EQ(tween->rect.Get(), widget.Get());
    tween->OnUpdate(1.0f, true);
    const Vector3 after = widget->GetCachedTransform()->GetLocalPosition();
    EXPECT_EQ(after.x - before.x, 11.0f);
    EXPECT_EQ(after.y - before.y, -3.0f);
    // The anchor offsets move along with the widget, 10 + 11 = 21 and -40 - 3 = -43; with the old
    // offsets, the anchors would pull it back to where it was.
    EXPECT_EQ(widget->leftSide->pixelOffset, 21);
    EXPECT_EQ(widget->topSide->pixelOffset, -43);
}

TEST_F(TweenComponentTest, BeginWithoutDurationAppliesTheEndAtOnceAndThePoseTweenAttaches)
{
    Ref<VornaEngine::GameObject> scaled = MakeObject("scaled");
    Ref<TweenScale> scale = TweenScale::Begin(scaled.Get(), 0.0f, Vector3{2.0f, 2.0f, 2.0f});
    EXPECT_EQ(scaled->GetTransform()->GetLocalScale().x, 2.0f);
    // With no duration there is nothing left to play, so the tween is disabled as soon as the end
    // value is applied.
    EXPECT_FALSE(scale->GetEnabled());

    Ref<UIPanel> panel = AddPanel(MakeObject("faded panel").Get());
    TweenAlpha::Begin(panel->GetGameObject().Get(), 0.0f, 0.25f);
    // On an object with a panel, the alpha tween drives the panel's own alpha.
    EXPECT_EQ(panel->GetAlpha(), 0.25f);

    Ref<VornaEngine::GameObject> mover = MakeObject("mover");
    Ref<VornaEngine::GameObject> goal = MakeObject("goal");
    goal->GetTransform()->SetPosition(Vector3{5.0f, 6.0f, 7.0f});
    // Added before Begin so that attachOnFinish is already set when the tween ends, which with a
    // duration of 0 happens inside Begin. Begin must then reuse this component, as the next check
    // shows.
    Ref<TweenTransform> pose = mover->AddComponentOfType<TweenTransform>();
    pose->attachOnFinish = true;
    EXPECT_EQ(TweenTransform::Begin(mover.Get(), 0.0f, goal->GetTransform().Get()).Get(), pose.Get());
    EXPECT_EQ(mover->GetTransform()->GetParent().Get(), goal->GetTransform().Get());
    // The mover is now a child of the goal and stands at the goal's world position.
    EXPECT_NEAR((mover->GetTransform()->GetPosition() - Vector3{5.0f, 6.0f, 7.0f}).GetMagnitude(), 0.0f, 1e-5f);
    // The start pose was taken before the mover was moved, so it still holds the origin.
    EXPECT_EQ(pose->startPosition.x, 0.0f);
}

TEST_F(TweenComponentTest, AVolumeTweenWithoutASourceLogsAndDisablesItself)
{
    Ref<VornaEngine::GameObject> silent = MakeObject("silent");
    // Must exist before Begin, because the message is logged during that call.
    TweenLog log;
    Ref<TweenVolume> tween = TweenVolume::Begin(silent.Get(), 0.0f, 0.5f);
    ASSERT_TRUE(tween);
    // At least one, since each attempt to find the source may log again.
    EXPECT_GE(log.Count("TweenVolume needs an AudioSource to work with"), 1u);
    EXPECT_FALSE(tween->GetEnabled());
    // Without a source the volume reads as 0, while the requested end value is still kept in the
    // tween.
    EXPECT_EQ(tween->GetValue(), 0.0f);
    EXPECT_EQ(tween->to, 0.5f);
}

TEST_F(TweenComponentTest, MenuPathsObsoleteMembersAndContextItemsCarryTheirTexts)
{
    // A null oldName marks a class for which no obsolete property is checked; contextItems tells
    // whether the class declares the four context menu methods with their titles.
    struct Case
    {
        const Managed::Class& klass;
        const char* path;
        const char* oldName;
        bool contextItems;
    };
    const Case cases[] = {
        {TweenAlpha::StaticClass(), "Xelo/Tween/Tween Alpha", "alpha", false},
        {TweenColor::StaticClass(), "Xelo/Tween/Tween Color", "color", true},
        {TweenFieldOfView::StaticClass(), "Xelo/Tween/Tween Field of View", "fov", true},
        {TweenHeight::StaticClass(), "Xelo/Tween/Tween Height", "height", true},
        {TweenOrthographicSize::StaticClass(), "Xelo/Tween/Tween Orthographic Size", "orthoSize", false},
        {TweenPosition::StaticClass(), "Xelo/Tween/Tween Position", "position", true},
        {TweenRotation::StaticClass(), "Xelo/Tween/Tween Rotation", "rotation", true},
        {TweenScale::StaticClass(), "Xelo/Tween/Tween Scale", "scale", true},
        {TweenTransform::StaticClass(), "Xelo/Tween/Tween Transform", nullptr, false},
        {TweenVolume::StaticClass(), "Xelo/Tween/Tween Volume", "volume", false},
        {TweenWidth::StaticClass(), "Xelo/Tween/Tween Width", "width", true},
        {SpringPosition::StaticClass(), "Xelo/Tween/Spring Position", nullptr, false},
    };
    // Gives "" for a null method, a missing attribute or one without arguments, so comparing with
    // "" checks that a class does not carry the text.
    auto textOf = [](const Managed::Method* method, const Managed::Class& attribute) -> std::string {
        const Managed::AttributeData* data = method != nullptr ? Managed::FindAttributeOf(method->GetAttributes(), attribute) : nullptr;
        return data != nullptr && !data->arguments.empty() ? data->arguments[0].text : "";
    };
    for (const Case& c : cases)
    {
        // Stops here on null, because the next line builds a std::string from the pointer.
        ASSERT_NE(VornaEngine::MenuPathOf(c.klass), nullptr) << c.path;
        EXPECT_EQ(std::string(VornaEngine::MenuPathOf(c.klass)), c.path);
        // A managed property is stored as two methods with these prefixes, and both must carry the
        // obsolete text.
        for (const char* prefix : {"get_", "set_"})
        {
            if (c.oldName == nullptr)
                break;
            // The getter and the setter take different numbers of parameters, so the count is left
            // open with -1. Only the class itself is searched, so a member inherited from a base
            // cannot pass for its own.
            EXPECT_EQ(textOf(c.klass.FindMethod((std::string(prefix) + c.oldName).c_str(), -1, Managed::kSearchThisClassOnly),
                             System::ObsoleteAttribute::StaticClass()),
                      "Use 'value' instead")
                << c.path << " " << prefix;
        }
        const std::pair<const char*, const char*> items[] = {{"SetFromCurrent", "Set 'From' to current value"},
                                                             {"SetToCurrent", "Set 'To' to current value"},
                                                             {"AssumeFrom", "Assume value of 'From'"},
                                                             {"AssumeTo", "Assume value of 'To'"}};
        for (const auto& [method, title] : items)
            EXPECT_EQ(textOf(c.klass.FindMethod(method, -1, Managed::kSearchThisClassOnly), VornaEngine::ContextMenuAttribute::StaticClass()),
                      c.contextItems ? title : "")
                << c.path << " " << method;
    }
    // Here the parameter count is given, which picks the Play that takes no arguments.
    EXPECT_EQ(textOf(UITweenBase::StaticClass().FindMethod("Play", 0), System::ObsoleteAttribute::StaticClass()), "Use PlayForward() instead");
}

TEST_F(TweenComponentTest, ColourAndAlphaTweensOnARendererWorkOnItsOwnMaterial)
{
    Ref<VornaEngine::GameObject> object = MakeObject("rendered");
    Ref<VornaEngine::MeshRenderer> renderer = object->AddComponentOfType<VornaEngine::MeshRenderer>();
    ASSERT_TRUE(renderer);
    // The shared material starts out white, so a write that went to it by mistake would show.
    Ref<VornaEngine::Material> shared = UIToolkitSpriteFixtures::MakeMaterial("Vorna/UI Colored", UIToolkitSpriteFixtures::MakeTexture(4, 4).Get());
    shared->SetMainColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    renderer->SetSharedMaterial(shared.Get());
    Ref<TweenColor> color = TweenColor::Begin(object.Get(), 0.0f, Color{0.2f, 0.4f, 0.6f, 0.8f});
    ASSERT_TRUE(color->material);
    // The tween must hold the renderer's own copy; changing the shared material would recolour
    // every renderer that uses it.
    EXPECT_NE(color->material.Get(), shared.Get());
    EXPECT_NEAR(renderer->GetMaterial()->GetMainColor().g, 0.4f, 1e-6f);
    EXPECT_EQ(shared->GetMainColor().g, 1.0f);
    Ref<TweenAlpha> alpha = TweenAlpha::Begin(object.Get(), 0.0f, 0.3f);
    // Only alpha is replaced, going from 0.8 to 0.3, while the blue of 0.6 left by the colour
    // tween stays.
    EXPECT_NEAR(renderer->GetMaterial()->GetMainColor().a, 0.3f, 1e-6f);
    EXPECT_NEAR(renderer->GetMaterial()->GetMainColor().b, 0.6f, 1e-6f);
}

TEST_F(TweenComponentTest, ATransformTweenWhoseKeptTransformIsDestroyedWritesItsOwnAgain)
{
    Ref<VornaEngine::GameObject> own = MakeObject("own");
    Ref<TweenPosition> position = own->AddComponentOfType<TweenPosition>();
    Ref<TweenRotation> rotation = own->AddComponentOfType<TweenRotation>();
    Ref<TweenScale> scale = own->AddComponentOfType<TweenScale>();
    // Disabled so that only the direct OnUpdate calls below write to the transforms.
    for (UITweenBase* tween : std::initializer_list<UITweenBase*>{position.Get(), rotation.Get(), scale.Get()})
        tween->SetEnabled(false);
    position->to = Vector3{4, 0, 0};
    rotation->to = Vector3{0, 90, 0};
    // With equal ends any factor gives 2, which still differs from the object's initial scale of
    // 1.
    scale->from = scale->to = Vector3{2, 2, 2};
    Ref<VornaEngine::GameObject> other = MakeObject("other");
    // All three tweens now keep a transform that dies with its object on the next line. The
    // managed references stay non-null, so a plain null test would not notice that the transform
    // is gone.
    position->cachedTransform = rotation->cachedTransform = scale->cachedTransform = other->GetTransform();
    VornaEngine::Object::DestroyImmediate(other.Get(), false);

    position->OnUpdate(1.0f, false);
    rotation->OnUpdate(1.0f, false);
    scale->OnUpdate(1.0f, false);
    Ref<VornaEngine::Transform> transform = own->GetTransform();
    EXPECT_NEAR(transform->GetLocalPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(transform->GetLocalRotation().GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(transform->GetLocalScale().x, 2.0f, 1e-4f);
    // The tween's own transform has replaced the dead one; for the scale tween, the stored field
    // itself is checked.
    EXPECT_EQ(position->GetCachedTransform().Get(), transform.Get());
    EXPECT_EQ(scale->cachedTransform.Get(), transform.Get());
}
