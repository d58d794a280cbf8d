#include "Game/Flow/ResultsScreen.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;
namespace ResultsTexts = GameNames::ResultsScreenTexts;

void ResultsScreen::ShowNextScoreStat()
{
    if (goalStepA < 1 || goalStepA > 4)
        return;
    const int32_t next = goalStepA == 4 ? 1 : goalStepA + 1;
    const int32_t threshold = Require(Require(levelRecord).scoreTiers).At<int32_t>(next - 1);
    const core::string term = System::String::ToUTF8(TermLocalizer::GetTranslation(System::String::New(ResultsTexts::kScoreTierTerm).Get()).Get());
    const core::string text = term + ResultsTexts::kTierTexts[next - 1] + std::to_string(threshold) + ResultsTexts::kTierClose;
    Require(goalLabelA).SetText(System::String::New(text).Get());
    goalStepA = next;
}

VORNA_CLASS_BEGIN(ResultsScreen, "", "ResultsScreen", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(levelRecord);
    VORNA_FIELD(goalLabelA);
    VORNA_FIELD(goalStepA);
    VORNA_METHOD(ShowNextScoreStat);
VORNA_CLASS_END
