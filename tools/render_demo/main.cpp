// wayfare-render-demo OUT.png [frames] [--es]: draws sprites from the art atlas, area fills and outlines,
// a gradient line, instanced quads and UI quads, then writes the last frame to OUT.png.
#include "game/art/SpriteCatalog.h"
#include "platform/art/ArtAtlas.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Triangulator.h"
#include "platform/render/gl/GlRenderDevice.h"

#include <cmath>
#include <cstdio>
#include <glm/ext/matrix_transform.hpp>
#include <string>
#include <vector>

using namespace wf;

namespace {

// Swaps the two v values and leaves u alone: a region with v from 0.25 to 0.5 comes back with v0 =
// 0.5 and v1 = 0.25.
UvRect RegionUv(const AtlasRegion& r) {
    // Atlas uvs run top-down; sprite quads put v0 at their bottom edge.
    return {r.UvMin.x, r.UvMax.y, r.UvMax.x, r.UvMin.y};
}

} // namespace

// Sets everything up once, then redraws the same scene each frame. Returns 2 for missing arguments
// and 1 when the window backend or the GL device cannot be created. Quitting early still returns
// 0, but no image is requested then.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wayfare-render-demo OUT.png [frames] [--es]\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, and max lifts that to one frame, so the loop
    // always has a last frame to capture. The --es flag is looked for only in the argument after
    // the frame count.
    int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::string error;
    SdlBackendOptions options;
    options.Es = argc > 3 && std::string(argv[3]) == "--es";
    auto backend = SdlBackend::Create(error, options);
    if (!backend) {
        std::fprintf(stderr, "wayfare-render-demo: %s; run it under xvfb-run -a\n", error.c_str());
        return 1;
    }
    // Comes after the backend because GL calls need a current context. Being declared later, the
    // device is also destroyed first.
    auto device = GlRenderDevice::Create(error);
    if (!device) {
        std::fprintf(stderr, "wayfare-render-demo: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", device->Description().c_str());

    ArtAtlas atlas(SpriteCatalog());
    TextureId atlasTexture =
        device->CreateTexture(atlas.Width(), atlas.Height(), TextureFormat::Rgba8, atlas.Pixels());
    Renderer renderer(*device);
    OrthographicCamera camera;
    camera.BackgroundColor = {0.16f, 0.42f, 0.62f, 1.0f};
    camera.SetOrthographicSize(8.0f);

    // Two areas: a concave one and a square, filled and outlined.
    const std::vector<glm::vec2> areaA = {{-4, -2}, {0, -3}, {3, -1}, {1, 0}, {3, 3}, {-1, 2}, {-3, 4}};
    const std::vector<glm::vec2> areaB = {{-4, -7}, {3, -7}, {3, -4}, {-4, -4}};
    // Buffers for one area, built once before the loop and reused by every frame.
    struct Area {
        std::vector<Vertex> Vertices;
        std::vector<std::uint32_t> Indices;
        std::vector<glm::vec3> Outline;
    };
    std::vector<Area> areas;
    for (const auto* outline : {&areaA, &areaB}) {
        Area a;
        // The indices refer to positions in the outline, so the vertices below must be added in
        // the same order. Clipping ears from the seven-point outline leaves five triangles, or 15
        // indices.
        Triangulator::EarClip(*outline, a.Indices);
        for (glm::vec2 p : *outline) {
            // All ones is opaque white in either byte order. The area's own colour is passed per
            // draw from fills.
            a.Vertices.push_back({{p, 0.0f}, {0, 0}, 0xffffffffu});
            a.Outline.emplace_back(p, 0.0f);
        }
        areas.push_back(std::move(a));
    }
    // A lookup can come back null, so each of these pointers is checked before it is used.
    const AtlasRegion* circle = atlas.Find("white_circle");
    const AtlasRegion* coin = atlas.Find("coin");
    const AtlasRegion* key = atlas.Find("key");
    const AtlasRegion* panel = atlas.Find("rounded_rect");

    std::vector<glm::mat4> roads;
    // Forty thin quads set round an ellipse centred on (0, 5.5). Dividing by 40 rather than 39
    // keeps the last one from landing on the first.
    for (int i = 0; i < 40; ++i) {
        float t = float(i) / 40.0f * 6.2831853f;
        // Each glm call multiplies on the right, so a quad is scaled first, then turned, then
        // moved. Scaling last keeps the stretch along the quad's own axes. For i = 10, t is a
        // quarter turn: the quad sits at (0, 6.7), rotated by 90 degrees.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {std::cos(t) * 3.5f, 5.5f + std::sin(t) * 1.2f, 0.0f});
        m = glm::rotate(m, t, {0, 0, 1});
        roads.push_back(glm::scale(m, {0.6f, 0.15f, 1.0f}));
    }

    for (int frame = 0; frame < frames; ++frame) {
        std::vector<PlatformEvent> events;
        backend->PumpEvents(events);
        bool quit = false;
        for (const PlatformEvent& e : events)
            quit = quit || e.Type == PlatformEventType::Quit;
        // Leaves before anything of this frame is drawn, so frame equals the number of frames
        // already presented.
        if (quit) {
            std::printf("quit after %d frames\n", frame);
            break;
        }
        // Read again each frame so a resized window is followed, and set before BeginFrame takes
        // the camera.
        camera.SetScreenSize(backend->ScreenSize());
        renderer.SetGlobalFloat("_Scale", camera.OrthographicSize());
        renderer.BeginFrame(camera);
        const glm::vec4 fills[2] = {{0.55f, 0.8f, 0.45f, 1.0f}, {0.9f, 0.75f, 0.4f, 1.0f}};
        for (std::size_t k = 0; k < areas.size(); ++k) {
            // The layers use falling z values: fills at 1, outlines and instanced quads at 0, the
            // gradient line at -0.5 and sprites at -1.
            renderer.DrawMesh(DrawKind::Polygon, 0, areas[k].Vertices, areas[k].Indices,
                              glm::translate(glm::mat4(1.0f), {0, 0, 1.0f}), fills[k], 0);
            renderer.DrawLine(areas[k].Outline, 0.12f, Gradient::Solid({1, 1, 1, 0.9f}), true, 1,
                              DrawKind::Outline);
        }
        Material roadMaterial;
        roadMaterial.Color = {0.25f, 0.25f, 0.3f, 1.0f};
        renderer.DrawInstanced(renderer.UnitQuadMesh(), roadMaterial, roads, 0.0f, 0);
        const std::vector<glm::vec3> line = {
            {-4, -3.5f, -0.5f}, {-1, -1, -0.5f}, {1, -2.5f, -0.5f}, {4, 1, -0.5f}};
        renderer.DrawLine(line, 0.2f, Gradient::Between({1, 0.2f, 0.2f, 1}, {1, 1, 0.2f, 1}), false, 0);
        const AtlasRegion* sprites[3] = {circle, coin, key};
        for (int i = 0; i < 9; ++i) {
            // i % 3 picks both the sprite and its column, so each column repeats one sprite and a
            // missing region leaves its column empty. For i = 5 that is the key in column 2, row
            // 1, at (3, 0.5).
            const AtlasRegion* r = sprites[i % 3];
            if (r == nullptr)
                continue;
            SpriteDraw s;
            s.Texture = atlasTexture;
            s.Uv = RegionUv(*r);
            // A region size of 128 becomes one world unit, so 64 is drawn half a unit wide.
            s.Size = glm::vec2(r->Size) / 128.0f;
            const int column = i % 3, row = i / 3; // a 3 x 3 grid of sprites
            s.World = glm::translate(glm::mat4(1.0f),
                                     {-3.0f + float(column) * 3.0f, -1.5f + float(row) * 2.0f, -1.0f});
            renderer.DrawSprite(s);
        }
        glm::ivec2 screen = camera.ScreenSize();
        if (panel != nullptr) {
            glm::vec4 b = panel->Border;
            // Turns the border into fractions of the atlas: the first and third components by its
            // width, the second and fourth by its height. A border of 16 in an atlas 1024 wide
            // becomes 0.015625.
            glm::vec4 bUv = b / glm::vec4(atlas.Width(), atlas.Height(), atlas.Width(), atlas.Height());
            // Follows the screen size with a 20 pixel margin and a fixed height of 100. On a 1280
            // x 720 screen it spans (20, 600) to (1260, 700).
            renderer.Ui().AddSliced(atlasTexture, {20, float(screen.y) - 120},
                                    {float(screen.x) - 20, float(screen.y) - 20}, RegionUv(*panel), b, bUv,
                                    {1, 1, 1, 0.85f});
        }
        renderer.Ui().AddQuad(0, {20, 20}, {120, 60}, FullUv, {0.1f, 0.1f, 0.1f, 0.6f});
        renderer.EndFrame();
        // Requested after the last frame is finished but before it is presented. With three frames
        // this happens when frame is 2.
        if (frame + 1 == frames)
            backend->RequestScreenshot(argv[1]);
        backend->Present();
    }
    std::printf("draw calls %d, items %d\n", renderer.Stats().DrawCalls, renderer.Stats().Items);
    return 0;
}
