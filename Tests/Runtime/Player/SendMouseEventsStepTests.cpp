// The player's mouse-event step follows the build settings' usesOnMouseEvents flag.
#include <gtest/gtest.h>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/SendMouseEventsStep.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

TEST(SendMouseEventsStep, InstalledOnlyWhenTheBuildUsesMouseEvents)
{
    // The services are shared by the whole program, so the step found here goes back at the end.
    const PlayerLoopStep previous = GetPlayerLoopServices().SendMouseEvents;
    InstallSendMouseEventsStep();
    EXPECT_EQ(nullptr, GetPlayerLoopServices().SendMouseEvents) << "no build settings";
    {
        // The build settings exist only inside this block: the install above finds none, and the
        // removal below has to work without them.
        ManagerInContext build(kBuildSettingsSlot, BuildSettings::kClassID);
        BuildSettings& settings = static_cast<BuildSettings&>(build.Get());
        // The false in the middle shows that installing again also takes an installed step away.
        // The final true leaves a step in place for the direct call after the loop.
        for (const bool uses : {true, false, true})
        {
            settings.m_UsesOnMouseEvents = uses;
            InstallSendMouseEventsStep();
            EXPECT_EQ(uses, GetPlayerLoopServices().SendMouseEvents != nullptr) << uses;
        }
        // Without the managed class the step does nothing.
        GetPlayerLoopServices().SendMouseEvents();
    }
    RemoveSendMouseEventsStep();
    EXPECT_EQ(nullptr, GetPlayerLoopServices().SendMouseEvents);
    GetPlayerLoopServices().SendMouseEvents = previous;
}
