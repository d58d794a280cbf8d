// Area1's course, which every riding scene carries: the flat run-out along +x from the start
// marker to the wall at its end (so that a stall ends any run that does not finish), the two
// kickers on it, the quarter pipe behind the start and the grind rail between the kickers. The
// pieces besides the run-out and the wall are built at build time by the procedural mesh builder
// into render and collider meshes; the rail lies on the rail layer, everything else on the
// ground layer, each collider with the ground's or the rail's physic material.
#pragma once

class SceneContent;

bool AddRidingCourse(SceneContent& scene);
