#include <gtest/gtest.h>

#include "Platform/Metal/MetalShaderSections.h"
#include "Tests/Platform/Metal/MetalLayerForTests.h"

TEST(MetalLibraryTests, FunctionsAreFoundByNameWithTheirStages)
{
    ASSERT_TRUE(MetalDeviceForTests());
    std::string error;
    std::shared_ptr<MetalLibrary> library = MetalDeviceForTests()->NewLibraryWithSource(kFlatColourLibrarySource, error);
    ASSERT_TRUE(library) << error;
    // The names come in the order of their sections in the source, so the comparison is of an
    // ordered list, not a set.
    EXPECT_EQ(library->GetFunctionNames(), (std::vector<std::string>{"flat_vertex", "flat_fragment"}));
    ASSERT_TRUE(library->NewFunctionWithName("flat_fragment"));
    EXPECT_EQ(library->NewFunctionWithName("flat_fragment")->GetStage(), MetalShaderStage::Fragment);
    EXPECT_EQ(library->NewFunctionWithName("flat_vertex")->GetStage(), MetalShaderStage::Vertex);
    EXPECT_FALSE(library->NewFunctionWithName("missing"));

    // The stage is checked when the pipeline is made, not when the function is looked up: a
    // fragment function in the vertex slot is refused with an error that names the slot.
    MetalRenderPipelineDescriptor swapped;
    swapped.vertexFunction = library->NewFunctionWithName("flat_fragment");
    EXPECT_FALSE(MetalDeviceForTests()->NewRenderPipelineState(swapped, error));
    EXPECT_NE(error.find("vertex function"), std::string::npos) << error;
}

// A compile error becomes the library's error, naming the function and the line of the whole source.
TEST(MetalLibraryTests, ACompileErrorIsTheLibrarysError)
{
    ASSERT_TRUE(MetalDeviceForTests());
    const char* source =
        "#pragma vorna_function good vertex\n"
        "void main() { gl_Position = vec4(0.0); }\n"
        "#pragma vorna_function broken fragment\n"
        "layout(location = 0) out vec4 colour;\n"
        "void main() { colour = undeclared_value; }\n";
    std::string error;
    EXPECT_FALSE(MetalDeviceForTests()->NewLibraryWithSource(source, error));
    EXPECT_NE(error.find("broken:5"), std::string::npos) << error;
    EXPECT_NE(error.find("undeclared_value"), std::string::npos) << error;
}

TEST(MetalLibraryTests, MalformedSectionsAreRefused)
{
    struct Case
    {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"", "no function section"},
        {"void main() {}\n", "line 1: text before the first function section"},
        {"#pragma vorna_function a compute\nvoid main() {}\n", "line 1: a function section opens with"},
        {"#pragma vorna_function\n", "line 1: a function section opens with"},
        {"#pragma vorna_function a vertex extra\n", "line 1: a function section opens with"},
        {"#pragma vorna_function a vertex\n\n#pragma vorna_function a fragment\n", "line 3: function a is defined twice"},
    };
    for (const Case& c : cases)
    {
        std::vector<MetalShaderSection> sections;
        std::string error;
        EXPECT_FALSE(SplitMetalShaderSections(c.source, sections, error)) << c.source;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.source << " gave: " << error;
    }
    std::vector<MetalShaderSection> sections;
    std::string error;
    ASSERT_TRUE(SplitMetalShaderSections("\n#pragma vorna_function v vertex\nA\n  #pragma vorna_function f fragment\nB\n", sections, error));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "v");
    EXPECT_EQ(sections[0].body, "A\n");
    EXPECT_EQ(sections[0].firstLine, 3);
    EXPECT_EQ(sections[1].stage, MetalShaderStage::Fragment);
    EXPECT_EQ(sections[1].firstLine, 5);
}

// Uniform blocks, textures and samplers at the fixed layout's places make pipelines on it.
TEST(MetalLibraryTests, ShadersOnTheFixedLayoutMakePipelines)
{
    ASSERT_TRUE(MetalDeviceForTests());
    // Set 0 holds the uniform blocks, binding 0 for the vertex stage and 1 for the fragment stage.
    // Fragment textures are in set 1 and vertex textures in set 2, with each sampler 16 bindings
    // after its texture: 0 and 16, 3 and 19.
    const char* source = R"(
#pragma vorna_function textured_vertex vertex
layout(set = 0, binding = 0, std140) uniform VertexConstants { layout(offset = 0) mat4 transform; layout(offset = 64) vec4 tint; } vertexConstants;
layout(set = 2, binding = 0) uniform texture2D heightTexture;
layout(set = 2, binding = 16) uniform sampler heightSampler;
layout(location = 0) in vec2 position;
layout(location = 0) out vec2 uv;
void main()
{
    float height = textureLod(sampler2D(heightTexture, heightSampler), position, 0.0).r;
    uv = position;
    gl_Position = vertexConstants.transform * vec4(position, height, 1.0);
}

#pragma vorna_function textured_fragment fragment
layout(set = 0, binding = 1, std140) uniform FragmentConstants { layout(offset = 0) vec4 colour; } fragmentConstants;
layout(set = 1, binding = 3) uniform texture2D mainTexture;
layout(set = 1, binding = 19) uniform sampler mainSampler;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;
void main() { colour = fragmentConstants.colour * texture(sampler2D(mainTexture, mainSampler), uv); }
)";
    std::string error;
    std::shared_ptr<MetalLibrary> library = MetalDeviceForTests()->NewLibraryWithSource(source, error);
    ASSERT_TRUE(library) << error;
    MetalRenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = library->NewFunctionWithName("textured_vertex");
    descriptor.fragmentFunction = library->NewFunctionWithName("textured_fragment");
    descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::BGRA8Unorm;
    // Format, offset, buffer: eight bytes of position at offset 8 of buffer 3 end exactly at the
    // stride of 16.
    descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float2, 8, 3};
    descriptor.vertexDescriptor.layouts[3].stride = 16;
    EXPECT_TRUE(MetalDeviceForTests()->NewRenderPipelineState(descriptor, error)) << error;

    // An attribute on a buffer without a layout is the pipeline's error.
    descriptor.vertexDescriptor.layouts[3].stride = 0;
    EXPECT_FALSE(MetalDeviceForTests()->NewRenderPipelineState(descriptor, error));
    EXPECT_NE(error.find("has no layout"), std::string::npos) << error;
}
