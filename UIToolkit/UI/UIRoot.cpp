/*
 * Start and Update both end in ApplyScale, which asks GetActiveHeight for the virtual height and
 * writes 2 / height as a uniform local scale. GetActiveHeight has two paths: one works from the
 * design size and the fit flags, the other clamps the screen height. PixelScaleFor follows the
 * same split to convert between screen and virtual pixels. The static list is filled by OnEnable
 * and emptied by OnDisable, and the two broadcasts walk it. Awake must run before ApplyScale can
 * do anything, since it stores the transform.
 */
#include "UIToolkit/UI/UIRoot.h"

#include <cfloat>
#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIOrthographicCamera.h"

using VornaEngine::Mathf;

Managed::Ref<UIRoot::List> UIRoot::s_List;

// Created on first use, so a broadcast sent before a root was enabled simply walks an empty list.
UIRoot::List& UIRoot::GetList()
{
    if (!s_List)
        s_List = Managed::New<List>();
    return *s_List;
}

// Folds the two flags into one rule. The defaults, width off and height on, give FitHeightOnly;
// with both off the result is FillScreen.
int32_t UIRoot::GetFitConstraint() const
{
    if (fitWidth)
        return fitHeight ? FitBoth : FitWidthOnly;
    return fitHeight ? FitHeightOnly : FillScreen;
}

int32_t UIRoot::GetActiveHeight()
{
    const VornaEngine::Vector2 screen = XeloTools::GetScreenSize();
    const float aspect = screen.x / screen.y;
    if (scalingMode != ScreenHeight)
    {
        const int32_t fit = GetFitConstraint();
        if (fit == FitHeightOnly)
            return designHeight;
        // byWidth is the height at which the design width exactly spans the screen. For a 1280x720
        // design on a 1024x768 screen the aspect is 1.333, so byWidth is 1280 / 1.333 = 960.
        const float designAspect = float(designWidth) / float(designHeight);
        const int32_t byWidth = Mathf::RoundToInteger(float(designWidth) / aspect);
        if (fit == FitWidthOnly)
            return byWidth;
        // FitBoth takes the larger height, so the whole design stays visible: 960 in the example
        // above, as 1.778 > 1.333. FillScreen below takes the smaller one, 720, and the design
        // overflows the sides.
        if (fit == FitBoth)
            return designAspect > aspect ? byWidth : designHeight;
        return designAspect < aspect ? byWidth : designHeight;
    }
    float h = screen.y;
    float w = screen.x;
    if (h < float(minimumHeight))
    {
        // The width follows the clamped height, so the portrait test below still compares the
        // screen's real proportions.
        h = float(minimumHeight);
        w = h * aspect;
    }
    else if (h > float(maximumHeight))
    {
        h = float(maximumHeight);
        w = h * aspect;
    }
    // In portrait the aspect is below 1, so dividing raises the height and widgets look smaller. A
    // 720x1280 screen gives 1280 / 0.5625, rounded to 2276; this comes after the clamp, so
    // maximumHeight does not bound it.
    if (shrinkInPortrait && h > w)
        h /= aspect;
    const int32_t height = Mathf::RoundToInteger(h);
    return adjustByDpi ? XeloMath::AdjustByDpi(float(height)) : height;
}

float UIRoot::PixelScaleFor(int32_t height)
{
    // Keeps the divisions below away from zero and negative heights.
    height = height > 2 ? height : 2;
    if (scalingMode == DesignSize || scalingMode == DesignSizeOnHandhelds)
        return float(GetActiveHeight()) / float(height);
    // Outside the limits the ratio undoes the clamp: with a minimum of 320, a screen height of 240
    // gives 320 / 240 = 1.333. Between the limits one screen pixel is one virtual pixel.
    if (height < minimumHeight)
        return float(minimumHeight) / float(height);
    if (height > maximumHeight)
        return float(maximumHeight) / float(height);
    return 1.0f;
}

float UIRoot::GetPixelSizeAdjustment()
{
    const int32_t height = Mathf::RoundToInteger(XeloTools::GetScreenSize().y);
    // A height of -1 must be caught here, because PixelScaleFor would raise it to 2 and return a
    // large factor.
    return height == -1 ? 1.0f : PixelScaleFor(height);
}

float UIRoot::PixelScaleForHeight(VornaEngine::GameObject* gameObject)
{
    Managed::Ref<UIRoot> root = XeloTools::FindComponentUpward<UIRoot>(gameObject);
    return root ? root->GetPixelSizeAdjustment() : 1.0f;
}

void UIRoot::ApplyScale(bool updateAnchors)
{
    if (!VornaEngine::Object::OperatorBool(cachedTransform.Get()))
        return;
    const int32_t height = GetActiveHeight();
    // A height of zero or less would give an infinite or negative scale, so the old scale stays.
    if (height <= 0)
        return;
    const float s = 2.0f / float(height);
    const VornaEngine::Vector3 scale = cachedTransform->GetLocalScale();
    // The tolerance is the smallest positive float, so this is practically an exact comparison.
    // Without the early return, Update would rewrite the scale and refresh the anchors every
    // frame.
    if (std::fabs(scale.x - s) <= FLT_TRUE_MIN && std::fabs(scale.y - s) <= FLT_TRUE_MIN && std::fabs(scale.z - s) <= FLT_TRUE_MIN)
        return;
    cachedTransform->SetLocalScale(VornaEngine::Vector3{s, s, s});
    if (updateAnchors)
        BroadcastMessageByName(System::String::New("RefreshAnchorsNow").Get());
}

void UIRoot::Broadcast(System::String* message)
{
    List& roots = GetList();
    // The size is read again on each pass, so a root that a receiver appends during the broadcast
    // is reached too.
    for (int32_t i = 0; i < roots.size; ++i)
        if (UIRoot* root = roots[i].Get(); VornaEngine::Object::OperatorBool(root))
            root->BroadcastMessageWithOptions(message, VornaEngine::kSendMessageDontRequireReceiver);
}

void UIRoot::BroadcastWithArgument(System::String* message, System::Object* argument)
{
    if (argument == nullptr)
    {
        VornaEngine::Debug::LogErrorMessage(System::String::New(XeloToolkitTexts::kBroadcastWithoutArgument).Get());
        return;
    }
    List& roots = GetList();
    for (int32_t i = 0; i < roots.size; ++i)
        if (UIRoot* root = roots[i].Get(); VornaEngine::Object::OperatorBool(root))
            root->BroadcastMessage(message, argument, VornaEngine::kSendMessageDontRequireReceiver);
}

void UIRoot::Awake()
{
    cachedTransform = GetTransform();
}

void UIRoot::OnEnable()
{
    GetList().Add(this);
}

void UIRoot::OnDisable()
{
    GetList().Remove(this);
}

void UIRoot::Start()
{
    Managed::Ref<UIOrthographicCamera> helper = GetComponentInChildrenDefault<UIOrthographicCamera>();
    if (!VornaEngine::Object::OperatorBool(helper.Get()))
    {
        ApplyScale(false);
        return;
    }
    VornaEngine::Debug::LogWarningMessageWithContext(System::String::New(XeloToolkitTexts::kRootOrthographicHelper).Get(),
                                                     helper.Get());
    // With a helper present, its camera gets size 1, a view two units high, which matches the 2 /
    // height scale. Start leaves the scaling itself to the first Update on this path.
    helper->SetEnabled(false);
    Managed::Ref<VornaEngine::Camera> camera = helper->GetComponent<VornaEngine::Camera>();
    if (VornaEngine::Object::OperatorBool(camera.Get()))
        camera->SetOrthographicSize(1.0f);
}

void UIRoot::Update()
{
    ApplyScale(true);
}

VORNA_CLASS_BEGIN(UIRoot, "", "UIRoot", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Root");
    VORNA_FIELD(scalingMode).Public();
    VORNA_FIELD(designWidth).Public();
    VORNA_FIELD(designHeight).Public();
    VORNA_FIELD(minimumHeight).Public();
    VORNA_FIELD(maximumHeight).Public();
    VORNA_FIELD(fitWidth).Public();
    VORNA_FIELD(fitHeight).Public();
    VORNA_FIELD(adjustByDpi).Public();
    VORNA_FIELD(shrinkInPortrait).Public();
    VORNA_FIELD(cachedTransform);
    c.Static("list", &s_List);
    VORNA_NAMED_METHOD("get_fitConstraint", GetFitConstraint);
    VORNA_NAMED_METHOD("get_activeScalingMode", GetActiveScalingMode);
    VORNA_NAMED_METHOD("get_activeHeight", GetActiveHeight);
    VORNA_NAMED_METHOD("get_pixelSizeAdjustment", GetPixelSizeAdjustment);
    VORNA_METHOD(PixelScaleForHeight);
    VORNA_METHOD(PixelScaleFor);
    VORNA_METHOD(ApplyScale);
    VORNA_METHOD(Broadcast);
    // Shares its registered name with the one-argument form, so callers by name tell the two apart
    // by their parameters.
    VORNA_NAMED_METHOD("Broadcast", BroadcastWithArgument);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
