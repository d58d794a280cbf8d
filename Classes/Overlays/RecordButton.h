// The floating record button's look, drawn on the CPU from its layers at the screen's scale: a
// white ring (the layer's border), a faint shadow oval under it, and a red disc while idle or a
// red rounded square while recording.
#pragma once

#include <memory>

#include "Classes/Overlays/ShellImage.h"

// The layers' geometry for a button w points wide, in points from its top left.
struct RecordButtonGeometry
{
    double cornerRadius;
    double borderWidth;
    double shadowOrigin;
    double shadowSide;
    double circleOrigin;
    double circleSide;
    double squareOrigin;
    double squareSide;
    double squareCornerRadius;
};
RecordButtonGeometry ComputeRecordButtonGeometry(double width);

std::shared_ptr<ShellImage> DrawRecordButtonImage(double width, double scale, bool recording);
