// The riding scene's course, laid out from its row of the course table (RidingCourseLayouts.h):
// the flat run-out along +x from the start marker to the wall at its end (so that a stall ends
// any run that does not finish) and the pieces on it, each built at build time by the procedural
// mesh builder into its render and collider meshes and dressed in the scene's theme. The rails
// lie on the rail layer, everything else on the ground layer, each collider with the ground's or
// the rail's physic material.
#pragma once

#include <cstdint>
#include <string>

class SceneContent;
namespace ridingcourses
{
struct Layout;
}

// The course of the scene being built; null (logged) for a scene the table has none for.
const ridingcourses::Layout* RidingCourseOf(const SceneContent& scene);
// The piece's object name on its course: its kind's name and its number among the pieces of that
// kind before it (the piece's index in the layout).
std::string RidingPieceName(const ridingcourses::Layout& layout, int32_t index);
bool AddRidingCourse(SceneContent& scene);
