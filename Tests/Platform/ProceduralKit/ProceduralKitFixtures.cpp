/*
 * Builds small graph definitions in memory and turns them into package bytes through WritePackage.
 * Input, FromInput and Value make the pieces, the three graph functions assemble them, and Package
 * serialises a list of graphs in the order given. A parameter either carries a constant or names
 * an input by identifier, so a FromInput identifier has to match an Input of the same graph. The
 * tests compute their expected pixels, sizes and renamed identifiers from the defaults set here,
 * so a changed default or order changes those expectations too.
 */
#include "ProceduralKitFixtures.h"

#include <algorithm>

namespace kitfixtures
{
using namespace proceduralkit;

InputDef Input(uint32_t identifier, int32_t type, const char* name, std::initializer_list<float> value)
{
    InputDef input;
    input.identifier = identifier;
    input.type = type;
    input.name = name;
    // Only the listed components are written, so an empty list, as for the image input, leaves
    // defaultValue as InputDef set it. A list must not be longer than that array.
    std::copy(value.begin(), value.end(), input.defaultValue);
    return input;
}

Parameter FromInput(uint32_t identifier)
{
    Parameter parameter;
    parameter.source = kParameterInput;
    parameter.identifier = identifier;
    return parameter;
}

Parameter Value(std::initializer_list<float> value)
{
    Parameter parameter;
    std::copy(value.begin(), value.end(), parameter.value);
    return parameter;
}

GraphDef PaintGraph()
{
    GraphDef graph;
    graph.prototype = "paint";
    // The order counts: the tests expect "color" at index 2 and collision reports in this
    // sequence.
    graph.inputs = {Input(kPaintSize, kProceduralInputInteger2, "$outputsize", {3, 2}), Input(kPaintSeed, kProceduralInputInteger, "$randomseed", {0}),
                    Input(kPaintColorInput, kProceduralInputFloat4, "color", {1.0f, 0.5f, 0.0f, 1.0f}),
                    Input(kPaintCoverageInput, kProceduralInputFloat, "coverage", {0.25f})};
    OutputDef color;
    color.uid = kPaintColor;
    color.generator = kGeneratorSolid;
    color.parameters[0] = FromInput(kPaintColorInput);
    OutputDef mask;
    mask.uid = kPaintMask;
    mask.generator = kGeneratorSolid;
    // A coverage of 0.25 comes out as grey 64, since 0.25 * 255 = 63.75 is rounded.
    mask.parameters[0] = FromInput(kPaintCoverageInput);
    graph.outputs = {color, mask};
    return graph;
}

GraphDef PatternGraph()
{
    GraphDef graph;
    graph.prototype = "pattern";
    // Sizes are powers of two, so {4, 4} means 16 x 16 pixels, and 2 cells make each one 8 pixels
    // wide.
    graph.inputs = {Input(kPatternSize, kProceduralInputInteger2, "$outputsize", {4, 4}), Input(kPatternSeed, kProceduralInputInteger, "$randomseed", {7}),
                    Input(kPatternCells, kProceduralInputFloat, "cells", {2.0f}), Input(kPatternTime, kProceduralInputFloat, "$time", {0.0f})};
    OutputDef checker;
    checker.uid = kPatternChecker;
    checker.generator = kGeneratorChecker;
    checker.parameters[0] = Value({0.0f, 0.0f, 0.0f, 1.0f});
    checker.parameters[1] = Value({1.0f, 1.0f, 1.0f, 1.0f});
    checker.parameters[2] = FromInput(kPatternCells);
    // The checker moves by this much per second of "$time": at time 2 it has shifted by 0.5, which
    // swaps black and white.
    checker.parameters[3] = Value({0.25f, 0.0f, 0.0f, 0.0f});
    OutputDef noise;
    noise.uid = kPatternNoise;
    noise.generator = kGeneratorNoise;
    noise.parameters[0] = Value({0.0f, 0.0f, 0.0f, 1.0f});
    noise.parameters[1] = Value({1.0f, 1.0f, 1.0f, 1.0f});
    noise.parameters[2] = Value({4.0f, 3.0f, 0.0f, 0.0f});
    graph.outputs = {checker, noise};
    return graph;
}

GraphDef PhotoGraph()
{
    GraphDef graph;
    graph.prototype = "photo";
    graph.inputs = {Input(kPhotoImage, kProceduralInputImage, "picture", {})};
    OutputDef output;
    output.uid = kPhotoOutput;
    output.generator = kGeneratorImage;
    output.parameters[0] = Value({1.0f, 1.0f, 1.0f, 1.0f});
    output.parameters[1] = FromInput(kPhotoImage);
    graph.outputs = {output};
    return graph;
}

std::vector<uint8_t> Package(std::initializer_list<GraphDef> graphs)
{
    Assembly package;
    package.graphs.assign(graphs.begin(), graphs.end());
    return WritePackage(package);
}
} // namespace kitfixtures
