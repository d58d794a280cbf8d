// The application's root view controller: its view is the game's (the engine's image, drawn by
// the display surfaces, whose touches are the main view's). Its appear, disappear and layout
// calls are posted for plug-ins on the default centre.
#pragma once

#include "Classes/Views/ShellViewController.h"

class ShellRootViewController : public ShellViewController
{
public:
    void ViewWillAppear() override;
    void ViewDidAppear() override;
    void ViewWillDisappear() override;
    void ViewDidDisappear() override;
    void ViewDidLayoutSubviews() override;
    int32_t GetInterfaceOrientation() const override;

protected:
    void LoadView() override;
};
