// UIRoot: the top of a UI hierarchy. It scales its transform by 2 / active height, so that an
// orthographic UI camera of size 1 below it shows as many virtual pixels as the active height:
// the screen height within limits, or a height derived from a design size and a fit rule. It
// tells how many virtual pixels a screen pixel is worth, keeps the list of enabled roots in the
// order they were enabled and sends messages by name down every root's hierarchy.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/GrowList.h"

class UIRoot : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIRoot, VornaEngine::GameBehaviour)
public:
    enum ScalingMode : int32_t
    {
        ScreenHeight = 0,
        DesignSize = 1,
        // Acts as DesignSize here.
        DesignSizeOnHandhelds = 2,
    };
    enum FitConstraint : int32_t
    {
        FitBoth = 0,
        FillScreen = 1,
        FitWidthOnly = 2,
        FitHeightOnly = 3,
    };

    using List = GrowList<Managed::Ref<UIRoot>>;

    int32_t GetFitConstraint() const;
    int32_t GetActiveScalingMode() const { return scalingMode == DesignSizeOnHandhelds ? DesignSize : scalingMode; }
    int32_t GetActiveHeight();
    // Virtual pixels per screen pixel at that screen height (at least 2).
    float PixelScaleFor(int32_t height);
    float GetPixelSizeAdjustment();
    // The adjustment of the nearest root on the object or above; 1 without one.
    static float PixelScaleForHeight(VornaEngine::GameObject* gameObject);
    // Writes the scale only when it changed; then, when asked, the hierarchy's anchors refresh.
    void ApplyScale(bool updateAnchors);
    // The message by name down every listed root's hierarchy, receivers not required.
    static void Broadcast(System::String* message);
    // A missing argument logs an error and sends nothing.
    static void BroadcastWithArgument(System::String* message, System::Object* argument);

    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Update();

    static List& GetList();

    int32_t scalingMode = ScreenHeight;
    int32_t designWidth = 1280;
    int32_t designHeight = 720;
    int32_t minimumHeight = 320;
    int32_t maximumHeight = 1536;
    bool fitWidth = false;
    bool fitHeight = true;
    bool adjustByDpi = false;
    bool shrinkInPortrait = false;
    Managed::Ref<VornaEngine::Transform> cachedTransform;

private:
    static Managed::Ref<List> s_List;
};
