// The rider model's legacy clips, keyed on its bones (local Euler curves): on the bike model the
// clips the rider animator plays (the 62-frame pitch poses, the idle, the four start clips, the
// celebration and the ride's end and start), and on the trick animation holder every trick's
// main, exit and end clip (GameNames::Tricks), each trick a pose of the rider's bones or a turn of
// a bike part by its family.
#pragma once

struct RiderModel;
class SceneContent;

// The model's and the holder's Animation components with their clips in the scene's shared
// assets; false after a logged error.
bool AddRiderClips(SceneContent& scene, const RiderModel& model);
