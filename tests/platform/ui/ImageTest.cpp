#include "platform/ui/Image.h"

#include "UiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace wf {
namespace {

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    float Area() const {
        float sum = 0.0f;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            glm::vec3 a = vertices[indices[i]].Position, b = vertices[indices[i + 1]].Position,
                      c = vertices[indices[i + 2]].Position;
            sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return sum;
    }
    float MinX() const {
        float m = 1e9f;
        for (const Vertex& v : vertices) {
            m = std::min(m, v.Position.x);
        }
        return m;
    }
    float MaxY() const {
        float m = -1e9f;
        for (const Vertex& v : vertices) {
            m = std::max(m, v.Position.y);
        }
        return m;
    }
};

class ImageTest : public testing::Test {
protected:
    ImageTest() : canvas(scene.AddCanvas("canvas")) {}

    Mesh MeshOf(const Image& image) {
        Mesh m;
        image.BuildMesh(m.vertices, m.indices);
        return m;
    }

    test::UiScene scene;
    SceneObject& canvas;
};

// A 100 x 100 image centred on its pivot: the drawn area is the fill amount of it, whichever way
// it fills (radial fills are exact on a square at multiples of an eighth).
TEST_F(ImageTest, FilledImagesCoverTheirFillAmount) {
    struct Case {
        const char* name;
        FillMethod method;
        bool fromEnd;
        float amount;
        float minX; // left edge of what is drawn
        float maxY; // top edge
    };
    const Case cases[] = {
        {"horizontal quarter", FillMethod::Horizontal, false, 0.25f, -50, 50},
        {"horizontal from the right", FillMethod::Horizontal, true, 0.25f, 25, 50},
        {"vertical half", FillMethod::Vertical, false, 0.5f, -50, 0},
        {"vertical from the top", FillMethod::Vertical, true, 0.5f, -50, 50},
        {"radial eighth", FillMethod::Radial360, false, 0.125f, 0, 50},
        {"radial quarter", FillMethod::Radial360, false, 0.25f, 0, 50},
        {"radial three quarters", FillMethod::Radial360, false, 0.75f, -50, 50},
        {"radial quarter counter-clockwise", FillMethod::Radial360, true, 0.25f, -50, 50},
        {"over full", FillMethod::Radial360, false, 1.5f, -50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image& image = test::UiScene::AddElement(canvas, c.name, {100, 100}).AddBehaviour<Image>();
        image.Type = ImageType::Filled;
        image.Fill = c.method;
        image.FillFromEnd = c.fromEnd;
        image.FillAmount = c.amount;
        Mesh m = MeshOf(image);
        EXPECT_NEAR(m.Area(), 10000.0f * std::min(c.amount, 1.0f), 1.0f);
        EXPECT_NEAR(m.MinX(), c.minX, 0.01f);
        EXPECT_NEAR(m.MaxY(), c.maxY, 0.01f);
    }
}

TEST_F(ImageTest, EmptyFillDrawsNothing) {
    Image& image = test::UiScene::AddElement(canvas, "bar", {100, 20}).AddBehaviour<Image>();
    image.Type = ImageType::Filled;
    image.FillAmount = 0.0f;
    EXPECT_TRUE(MeshOf(image).indices.empty());
}

// Without the art library the rounded rectangle keeps the source's 24-pixel borders, scaled by
// roundness over the source's 20-pixel corner radius, and shrinks them when they do not fit.
TEST_F(ImageTest, RoundedCornersScaleWithRoundnessAndFit) {
    struct Case {
        float roundness;
        glm::vec2 size;
        float cornerWidth;
    };
    const Case cases[] = {{20, {200, 200}, 24}, {40, {200, 200}, 48}, {40, {60, 200}, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roundness " << c.roundness << ", width " << c.size.x);
        Image& image = test::UiScene::AddElement(canvas, "button", c.size).AddBehaviour<Image>();
        image.Type = ImageType::RoundedRect;
        image.Roundness = c.roundness;
        Mesh m = MeshOf(image);
        ASSERT_GE(m.vertices.size(), 4u);
        // The first quad is the bottom-left corner.
        EXPECT_NEAR(m.vertices[1].Position.x - m.vertices[0].Position.x, c.cornerWidth, 0.01f);
        EXPECT_NEAR(m.Area(), c.size.x * c.size.y, 0.5f);
    }
}

} // namespace
} // namespace wf
