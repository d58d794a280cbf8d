// Packages for the procedural tests, built with the kit's writer: graphs whose outputs are easy to
// predict (solid colours from inputs, a checker, seeded noise, an image input) and whose inputs
// carry the special names.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ProceduralKit/ProceduralPackage.h"

namespace kitfixtures
{
// Input identifiers and output UIDs of the "paint" graph: a solid colour output (kPaintColor, from
// the float4 "color") and a solid grey output (kPaintMask, from the float "coverage"), at
// "$outputsize" (default 3, 2: 8 x 4 pixels).
enum : uint32_t
{
    kPaintSize = 11,
    kPaintSeed = 12,
    kPaintColorInput = 13,
    kPaintCoverageInput = 14,
    kPaintColor = 101,
    kPaintMask = 102,
    // The "pattern" graph: a checker between two colours (cells from "cells") and seeded noise.
    kPatternSize = 21,
    kPatternSeed = 22,
    kPatternCells = 23,
    kPatternTime = 24,
    kPatternChecker = 201,
    kPatternNoise = 202,
    // The "photo" graph: an image input sampled, tinted white.
    kPhotoImage = 31,
    kPhotoOutput = 301,
};

proceduralkit::GraphDef PaintGraph();
proceduralkit::GraphDef PatternGraph();
proceduralkit::GraphDef PhotoGraph();
std::vector<uint8_t> Package(std::initializer_list<proceduralkit::GraphDef> graphs);
proceduralkit::InputDef Input(uint32_t identifier, int32_t type, const char* name, std::initializer_list<float> value);
proceduralkit::Parameter FromInput(uint32_t identifier);
proceduralkit::Parameter Value(std::initializer_list<float> value);
} // namespace kitfixtures
