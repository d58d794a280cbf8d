// The loading spinner shown on the launch view: a drawn image of twelve spokes, their brightness
// fading round the circle, turned a spoke further twelve times a second on the shell's run loop
// while it animates. Styles: 0 large white (37 points), 1 white and 2 grey (20 points).
#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Views/ShellView.h"

class ActivityIndicator : public ShellView
{
public:
    explicit ActivityIndicator(int32_t style);
    ~ActivityIndicator() override;

    // The view it is shown on; the indicator joins it and starts animating.
    void Show(ShellView* parent);
    void StartAnimating();
    void StopAnimating();
    bool IsAnimating() const override { return m_Timer != 0; }
    // The centre of its parent's bounds.
    void LayoutSubviews() override;
    int32_t GetStyle() const { return m_Style; }
    // The spoke drawn brightest (0..11).
    int32_t GetPhase() const { return m_Phase; }
    void AdvancePhase();

private:
    int32_t m_Style;
    int32_t m_Phase = 0;
    uint32_t m_Timer = 0;
    ShellView* m_Parent = nullptr;
};

// The spinner image of a style at a scale, with the given spoke brightest.
std::shared_ptr<ShellImage> DrawActivityIndicatorImage(int32_t style, double scale, int32_t phase);

// Creates it once (style >= 0) with the main screen's scale and shows it on the view.
void ShowActivityIndicator(ShellView* view, int32_t style);
void HideActivityIndicator();
ActivityIndicator* GetActivityIndicator();
