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
    {"Intro2", 2, 120.0f, "Lesson 2: jumping",
     {"Pedal up a kicker and keep going: the bike takes off from its lip.", "Jump all four kickers on the way to the flag. Tap OK and go!",
      "Great jumps! Tap OK to keep the lesson.", "Not yet: tap OK and try the jumps again."}},
    {"Intro3", 3, 115.0f, "Lesson 3: tricks",
     {"In the air, hold A and push the stick to spin or flip the bike.", "Do a trick off each big kicker, then ride to the flag. Tap OK and go!",
      "Nice tricks! Tap OK to keep the lesson.", "Not yet: tap OK and try the tricks again."}},
    {"Intro4", 4, 140.0f, "Lesson 4: combos",
     {"Land one trick and go straight into the next: a chain of them is a combo.",
      "Link the kickers and rails into one combo on the way to the flag. Tap OK and go!", "Combo! Tap OK to ride the lesson for score.",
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
