// One map frame as the game draws it: 2 000 instanced quads (cars and roads), 300 sprites of one
// atlas (city badges, icons) and 30 area fills with their outlines, recorded by the headless
// device. The baseline submits the same picture the naive way: every car and road as its own
// sprite, no batching, so each item is its own draw call.
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Triangulator.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <vector>

namespace wf {
namespace {

struct Area {
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;
    std::vector<glm::vec3> Outline;
    glm::vec4 Color;
};

struct Scene {
    std::vector<glm::mat4> Quads;
    std::vector<SpriteDraw> Sprites;
    std::vector<Area> Areas;
};

Scene MakeScene(TextureId atlas) {
    Scene s;
    for (int i = 0; i < 2000; ++i) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {float(i % 50) * 0.4f, float(i / 50) * 0.4f, 0.0f});
        s.Quads.push_back(glm::scale(glm::rotate(m, float(i) * 0.1f, {0, 0, 1}), {0.5f, 0.275f, 1.0f}));
    }
    for (int i = 0; i < 300; ++i) {
        SpriteDraw d;
        d.Texture = atlas;
        d.Uv = {0.0f, 0.0f, 0.25f, 0.25f};
        d.Size = {0.6f, 0.6f};
        // Cities, their badges and icons sit on three layers just above the map.
        d.World =
            glm::translate(glm::mat4(1.0f), {float(i % 20), float(i / 20), -0.2f - float(i % 3) * 0.1f});
        d.Order = i % 2;
        s.Sprites.push_back(d);
    }
    for (int a = 0; a < 30; ++a) {
        Area area;
        std::vector<glm::vec2> outline;
        // A wobbly, concave outline of 24 points around the area's centre.
        glm::vec2 centre{float(a % 6) * 4.0f, float(a / 6) * 4.0f};
        for (int k = 0; k < 24; ++k) {
            float t = float(k) / 24.0f * 6.2831853f;
            float r = 1.8f + 0.4f * std::sin(t * 5.0f + float(a));
            outline.push_back(centre + r * glm::vec2(std::cos(t), std::sin(t)));
        }
        Triangulator::EarClip(outline, area.Indices);
        for (glm::vec2 p : outline) {
            area.Vertices.push_back({{p, 0.0f}, {0.0f, 0.0f}, 0xffffffffu});
            area.Outline.emplace_back(p, 0.5f);
        }
        area.Color = {0.4f + 0.01f * float(a), 0.7f, 0.4f, 1.0f};
        s.Areas.push_back(std::move(area));
    }
    return s;
}

OrthographicCamera MakeCamera() {
    OrthographicCamera camera;
    camera.SetScreenSize({1080, 1920});
    camera.SetOrthographicSize(7.0f);
    return camera;
}

void SubmitAreas(Renderer& renderer, const Scene& s) {
    const glm::mat4 plane = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 1.0f});
    static const Gradient white = Gradient::Solid({1, 1, 1, 1});
    for (const Area& a : s.Areas) {
        renderer.DrawMesh(DrawKind::Polygon, 0, a.Vertices, a.Indices, plane, a.Color, 0);
        renderer.DrawLine(a.Outline, 0.1f, white, true, 1, DrawKind::Outline);
    }
}

void Report(benchmark::State& state, const Renderer& renderer) {
    state.counters["draw_calls"] = double(renderer.Stats().DrawCalls);
    state.counters["items"] = double(renderer.Stats().Items);
}

void BM_MapFrame_BatchedAndInstanced(benchmark::State& state) {
    RecordingRenderDevice device;
    device.SetKeepGeometry(false);
    TextureId atlas = device.CreateTexture(256, 256, TextureFormat::Rgba8, {});
    Renderer renderer(device);
    OrthographicCamera camera = MakeCamera();
    Scene scene = MakeScene(atlas);
    Material carMaterial;
    carMaterial.Texture = atlas;
    MeshId quad = renderer.UnitQuadMesh();
    for (auto _ : state) {
        renderer.BeginFrame(camera);
        renderer.DrawInstanced(quad, carMaterial, scene.Quads, 0.0f, 0);
        for (const SpriteDraw& d : scene.Sprites)
            renderer.DrawSprite(d);
        SubmitAreas(renderer, scene);
        renderer.EndFrame();
        benchmark::ClobberMemory();
    }
    Report(state, renderer);
}
BENCHMARK(BM_MapFrame_BatchedAndInstanced)->Unit(benchmark::kMicrosecond);

// Baseline: the same picture, each car and road its own sprite and every item its own call.
void BM_MapFrame_Baseline_OneCallPerItem(benchmark::State& state) {
    RecordingRenderDevice device;
    device.SetKeepGeometry(false);
    TextureId atlas = device.CreateTexture(256, 256, TextureFormat::Rgba8, {});
    Renderer renderer(device);
    renderer.SetBatching(false);
    OrthographicCamera camera = MakeCamera();
    Scene scene = MakeScene(atlas);
    for (auto _ : state) {
        renderer.BeginFrame(camera);
        SpriteDraw car;
        car.Texture = atlas;
        for (const glm::mat4& m : scene.Quads) {
            car.World = m;
            renderer.DrawSprite(car);
        }
        for (const SpriteDraw& d : scene.Sprites)
            renderer.DrawSprite(d);
        SubmitAreas(renderer, scene);
        renderer.EndFrame();
        benchmark::ClobberMemory();
    }
    Report(state, renderer);
}
BENCHMARK(BM_MapFrame_Baseline_OneCallPerItem)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wf
