// The texts that describe a level's challenges to the player, made from the challenge records
// themselves (GameDataChallengesContent), so each says what its check asks for: the results
// panel's challenge name ("Land three tailwhips", "Score 6250 without a nothing") and the HUD's
// objective hint, which tells how to do it ("Tailwhip: hold A and push the stick forward in the
// air").
#pragma once

#include <cstdint>
#include <string>

class LevelChallenge;

// The challenge's name on the results panel.
std::string ChallengeName(const LevelChallenge& challenge);
// The challenge's objective hint.
std::string ChallengeHint(const LevelChallenge& challenge);
// How the trick of the type is done in the air ("pull the stick back"); empty for a trick the
// stick does not start.
std::string TrickHowTo(int32_t trickType);
