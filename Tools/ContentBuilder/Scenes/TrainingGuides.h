// The four training scenes' guided lessons, which teach the training level's four challenges in
// order (a lesson counts once the one before it is passed): the challenge whose completion passes
// the lesson (the fourth starts the run, the others keep the progress), where along the run the
// zone stands whose entry ends the lesson (short of the finish, past the lesson's pieces; none for
// the first, whose challenge is the finish itself, passed on the results panel), the lesson's
// title and its four texts: the two the guide's button shows before the ride, the one shown when
// the lesson is passed and the one shown when the rider reaches the zone without passing it.
#pragma once

#include <cstdint>
#include <cstring>

namespace trainingguides
{
struct Guide
{
    const char* scene;
    int32_t challenge;
    float zoneX;
    const char* title;
    const char* texts[4];
};

// The zone place of a lesson that the finish ends.
inline constexpr float kNoZone = 0.0f;

inline constexpr Guide kGuides[] = {
    {"Intro1", 1, kNoZone, "Lesson 1: riding",
     {"Hold the orange button to pedal. Let go and the bike rolls on.", "Ride over both kickers to the finish. Tap OK and go!",
      "Well ridden! Tap OK to keep the lesson.", "Not yet: tap OK and ride the lesson again."}},
    {"Intro2", 2, 170.0f, "Lesson 2: a first trick",
     {"Let go of the orange button on a kicker and the bike flies off its lip.", "Pull the stick back in the air: land three supermans. Tap OK and go!",
      "Three supermans! Tap OK to keep the lesson.", "Not yet: tap OK and try the supermans again."}},
    {"Intro3", 3, 115.0f, "Lesson 3: another trick",
     {"Push the stick up and forward in the air for a can-can.", "Land a can-can off both kickers, then ride to the flag. Tap OK and go!",
      "Nice can-cans! Tap OK to keep the lesson.", "Not yet: tap OK and try the can-cans again."}},
    {"Intro4", 4, 140.0f, "Lesson 4: combos",
     {"Two tricks in one jump make a combo. Let go of the orange button on the big ramp for a long air.",
      "In the air push the stick, let it go after the trick, then push it again. Tap OK and go!", "Combo! Tap OK to ride the lesson for score.",
      "Not yet: tap OK and try the combo again."}},
};

// The scene's lesson; null for a scene that has none.
inline const Guide* FindGuide(const char* scene)
{
    for (const Guide& guide : kGuides)
        if (std::strcmp(guide.scene, scene) == 0)
            return &guide;
    return nullptr;
}
}
