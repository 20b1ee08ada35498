/*
 * Compiles and links the engine's shader programs on a desktop GL 3.3 and a GL ES 3.0 context,
 * then draws one lit wall through the renderer on each. The build test creates its own context and
 * skips where none can be made, while the drawing test starts the render fixture with the case's
 * API. Both suites take their cases from one table, so a new row runs through both.
 */
#include <gtest/gtest.h>

#include "GlSupport.h"
#include "platform/render/GlProgram.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {

struct ApiCase {
    const char* name;
    OffscreenContext::Api api;
    GlslDialect dialect;
};

class ShaderDialects : public testing::TestWithParam<ApiCase> {};

// A renderer on a context of the given kind.
class RenderingOn : public test::RenderTest, public testing::WithParamInterface<ApiCase> {
protected:
    // RenderTest is already a gtest fixture, so the parameter comes from WithParamInterface;
    // TestWithParam would add a second testing::Test base.
    void SetUp() override { Start(GetParam().api); }
};

const ApiCase kApis[] = {{"Gl33", OffscreenContext::Api::Gl33, GlslDialect::Gl330},
                         {"Es30", OffscreenContext::Api::Es30, GlslDialect::Es300}};

}  // namespace

TEST_P(ShaderDialects, EveryProgramBuildsAndBrokenOnesSayWhere) {
    std::string error;
    auto context = OffscreenContext::Create(GetParam().api, error);
    if (!context) GTEST_SKIP() << "no " << GetParam().name << " context here: " << error;
    EXPECT_EQ(GlProgram::CurrentDialect(), GetParam().dialect) << context->RendererName();
    for (const ShaderSource* source : shaders::All) {
        GlProgram program;
        EXPECT_EQ(GlProgram::Build(*source, GetParam().dialect, program), "") << source->name;
        EXPECT_TRUE(program) << source->name;
    }

    // The undeclared name stands on the second line of the fragment body, which is where the :2
    // expected below comes from.
    const ShaderSource broken{"broken", shaders::Lines.vertex, "out vec4 fragColor;\nvoid main() { fragColor = nope; }\n"};
    GlProgram program;
    error = GlProgram::Build(broken, GetParam().dialect, program);
    EXPECT_NE(error.find("shader 'broken' (fragment"), std::string::npos) << error;
    EXPECT_NE(error.find("failed to compile"), std::string::npos) << error;
    EXPECT_NE(error.find(":2"), std::string::npos) << "the compiler counts the body's lines: " << error;
    EXPECT_FALSE(program);

    // This body compiles, since paint is a valid function, but it has no main, so the failure
    // comes only at the link step.
    const ShaderSource unlinked{"unlinked", shaders::Lines.vertex, "out vec4 fragColor;\nvoid paint() { fragColor = vec4(1.0); }\n"};
    error = GlProgram::Build(unlinked, GetParam().dialect, program);
    EXPECT_NE(error.find("shader 'unlinked' failed to link"), std::string::npos) << error;
}

// The generator turns the case name into the test's suffix, such as Gl33; gtest needs these
// suffixes to be unique within a suite.
INSTANTIATE_TEST_SUITE_P(Render, ShaderDialects, testing::ValuesIn(kApis),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RenderingOn, ALitWallLooksTheSame) {
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Environment", "components": [{"type": "Environment", "ambientIntensity": 0, "fogDensity": 0}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Lamp", "position": [0, 0, 2], "components": [{"type": "Light", "intensity": 2, "range": 10}]},
        {"name": "Wall", "position": [0, 0, 4], "scale": [20, 20, 0.2], "components": [{"type": "MeshRenderer",
            "material": {"color": "#c0a080", "surface": "Plaster"}}]}]})"),
              "");
    const test::Pixels p = Frame();
    // Brightest in the middle, falling off toward the corners, warm.
    const vec3 centre = p.At(Width / 2, Height / 2);
    // The material colour c0a080 has red 192 against blue 128, so a lit wall has to come out
    // redder than blue.
    EXPECT_GT(centre.r, 90);
    EXPECT_GT(centre.r, centre.b);
    EXPECT_LT(p.Luma(1, 1), p.Luma(Width / 2, Height / 2) * 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Render, RenderingOn, testing::ValuesIn(kApis),
                         [](const auto& info) { return std::string(info.param.name); });
