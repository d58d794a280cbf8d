// TweenWidth and TweenHeight: tween a widget's width or height in whole pixels (halves round
// to even); the widget's own setter applies its minimum size and aspect rules. While asked,
// each step has the nearest table above reposition.
#pragma once

#include "UIToolkit/Tween/UITweenBase.h"

class UITable;
class UIWidget;

class TweenWidth : public UITweenBase
{
    VORNA_CLASS(TweenWidth, UITweenBase)
public:
    Managed::Ref<UIWidget> GetCachedWidget();
    int32_t GetValue();
    void SetValue(int32_t width);
    void OnUpdate(float value, bool finished) override;
    void SetFromCurrent() override { from = GetValue(); }
    void SetToCurrent() override { to = GetValue(); }
    void AssumeFrom() { SetValue(from); }
    void AssumeTo() { SetValue(to); }
    // The tween goes on the widget's object and starts at its width.
    static Managed::Ref<TweenWidth> Begin(UIWidget* widget, float duration, int32_t width);

    int32_t from = 100;
    int32_t to = 100;
    Managed::Ref<UIWidget> cachedWidget;
    bool repositionTable = false;
    Managed::Ref<UITable> table;
};

class TweenHeight : public UITweenBase
{
    VORNA_CLASS(TweenHeight, UITweenBase)
public:
    Managed::Ref<UIWidget> GetCachedWidget();
    int32_t GetValue();
    void SetValue(int32_t height);
    void OnUpdate(float value, bool finished) override;
    void SetFromCurrent() override { from = GetValue(); }
    void SetToCurrent() override { to = GetValue(); }
    void AssumeFrom() { SetValue(from); }
    void AssumeTo() { SetValue(to); }
    static Managed::Ref<TweenHeight> Begin(UIWidget* widget, float duration, int32_t height);

    int32_t from = 100;
    int32_t to = 100;
    Managed::Ref<UIWidget> cachedWidget;
    bool repositionTable = false;
    Managed::Ref<UITable> table;
};
