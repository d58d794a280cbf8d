// TweenWidth and TweenHeight: tween a widget's width or height in whole pixels (halves round
// to even); the widget's own setter applies its minimum size and aspect rules. While asked,
// each step has the nearest table above reposition. Both are one tween of a size along an axis.
#pragma once

#include "UIToolkit/Tween/UIValueTween.h"

class UITable;
class UIWidget;

enum class WidgetSizeAxis
{
    kWidth,
    kHeight,
};

template<class Derived, WidgetSizeAxis kAxis>
class UIWidgetSizeTween : public UIValueTween<Derived>
{
public:
    Managed::Ref<UIWidget> GetCachedWidget();
    int32_t GetValue();
    void SetValue(int32_t size);
    void OnUpdate(float value, bool finished) override;
    // The tween goes on the widget's object and starts at the widget's size.
    static Managed::Ref<Derived> Begin(UIWidget* widget, float duration, int32_t size);

    int32_t from = 100;
    int32_t to = 100;
    Managed::Ref<UIWidget> cachedWidget;
    bool repositionTable = false;
    Managed::Ref<UITable> table;
};

class TweenWidth : public UIWidgetSizeTween<TweenWidth, WidgetSizeAxis::kWidth>
{
    VORNA_CLASS(TweenWidth, UITweenBase)
};

class TweenHeight : public UIWidgetSizeTween<TweenHeight, WidgetSizeAxis::kHeight>
{
    VORNA_CLASS(TweenHeight, UITweenBase)
};
