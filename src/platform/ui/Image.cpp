/*
 * Turns an image's rectangle and sprite into a triangle mesh and hands it to the UI pass. Submit
 * resolves the sprite to an atlas region, then has BuildMesh fill the vertices in local units with
 * uvs running 0 to 1 across the sprite, and finally maps those uvs into the region. The mesh is
 * kept between calls under a key of its inputs, so an image that only moves or changes colour is
 * resubmitted without being rebuilt.
 */
#include "platform/ui/Image.h"

#include "platform/art/ToolkitSprites.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace wf {
namespace {

void AddQuad(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, glm::vec2 min, glm::vec2 max,
             glm::vec2 uvMin, glm::vec2 uvMax) {
    auto base = std::uint32_t(v.size());
    v.push_back({{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}});
    v.push_back({{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}});
    v.push_back({{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}});
    v.push_back({{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The 9-slice grid: corners keep their size, borders shrink in proportion when they do not fit.
void AddSliced(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, const UiRect& r, glm::vec4 border,
               glm::vec4 borderFraction) {
    glm::vec2 size = r.Size();
    border = glm::max(border, glm::vec4(0.0f));
    // Borders of 30 and 30 across a width of 40 give 40 / 60, so each shrinks to about 20 and
    // nothing is left for the middle column. The second test avoids dividing by a zero border sum.
    float fitX =
        border.x + border.z > size.x && border.x + border.z > 0.0f ? size.x / (border.x + border.z) : 1.0f;
    float fitY =
        border.y + border.w > size.y && border.y + border.w > 0.0f ? size.y / (border.y + border.w) : 1.0f;
    const float xs[4] = {r.Min.x, r.Min.x + border.x * fitX, r.Max.x - border.z * fitX, r.Max.x};
    const float ys[4] = {r.Min.y, r.Min.y + border.y * fitY, r.Max.y - border.w * fitY, r.Max.y};
    // Uvs keep the full border fractions even when the borders shrink, so corners are scaled down
    // rather than cropped.
    const float us[4] = {0.0f, borderFraction.x, 1.0f - borderFraction.z, 1.0f};
    const float vs[4] = {0.0f, borderFraction.y, 1.0f - borderFraction.w, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Empty cells are dropped; with no borders just the centre cell remains and the result
            // is a plain quad.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) {
                continue;
            }
            AddQuad(v, idx, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                    {us[col + 1], vs[row + 1]});
        }
    }
}

// Where the ray from the centre at angle a (radians, clockwise from up) leaves the rectangle.
glm::vec2 EdgePoint(const UiRect& r, float a) {
    glm::vec2 c = r.Center();
    glm::vec2 half = r.Size() * 0.5f;
    glm::vec2 d{std::sin(a), std::cos(a)};
    // Distances along the ray to the vertical and horizontal sides; the nearer is where it leaves.
    // A ray parallel to a pair of sides gets a huge distance so the other one wins.
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

void AddRadial(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, const UiRect& r, float amount,
               bool counterClockwise) {
    glm::vec2 size = r.Size();
    // uvOf divides by the size, so an empty rectangle must stop here.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    auto uvOf = [&](glm::vec2 p) { return (p - r.Min) / size; };
    const float full = glm::two_pi<float>() * amount;
    // Corners must be vertices of the fan, or the filled shape would cut them off.
    std::vector<float> angles{0.0f};
    // atan2(width, height) is the angle from up to the top-right corner; the others follow by
    // symmetry. A square gives 45, 135, 225 and 315 degrees, so an amount of 0.25 (90 degrees)
    // takes in just the first and yields two triangles.
    const float corner[4] = {std::atan2(size.x, size.y), glm::pi<float>() - std::atan2(size.x, size.y),
                             glm::pi<float>() + std::atan2(size.x, size.y),
                             glm::two_pi<float>() - std::atan2(size.x, size.y)};
    for (float c : corner) {
        float a = counterClockwise ? glm::two_pi<float>() - c : c;
        if (a < full) {
            angles.push_back(a);
        }
    }
    // Mirrored corners arrive in descending order, and each triangle joins neighbouring angles.
    std::sort(angles.begin(), angles.end());
    angles.push_back(full);
    auto centre = std::uint32_t(v.size());
    v.push_back({{r.Center().x, r.Center().y, 0.0f}, uvOf(r.Center())});
    for (size_t i = 0; i < angles.size(); ++i) {
        float a = counterClockwise ? -angles[i] : angles[i];
        glm::vec2 p = EdgePoint(r, a);
        v.push_back({{p.x, p.y, 0.0f}, uvOf(p)});
        if (i > 0) {
            auto n = std::uint32_t(v.size());
            idx.insert(idx.end(), {centre, n - 2, n - 1});
        }
    }
}

} // namespace

void Image::SetSprite(std::string_view region) {
    if (region != _sprite) {
        _sprite.assign(region);
        _warned = false;
    }
}

Image::Resolved Image::Resolve() const {
    Resolved out;
    std::string_view name = Type == ImageType::RoundedRect ? RoundedRectSprite : _sprite;
    ArtLibrary* art = ArtLibrary::Current();
    if (art == nullptr || name.empty()) {
        return out;
    }
    const AtlasRegion* region = art->Atlas().Find(name);
    if (region == nullptr) {
        if (!_warned) {
            _warned = true;
            Log::Warning("[Image]: no atlas region named \"" + std::string(name) + "\"; drawing white",
                         Object().Name());
        }
        return out;
    }
    out.Texture = art->AtlasTexture();
    // Atlas uvs run top-down; v0 is the region's bottom edge here.
    out.Uv = {region->UvMin.x, region->UvMax.y, region->UvMax.x, region->UvMin.y};
    out.Border = region->Border;
    out.Size = glm::vec2(region->Size);
    return out;
}

void Image::BuildMesh(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) const {
    vertices.clear();
    indices.clear();
    RectTransform* rt = Rect();
    if (rt == nullptr) {
        return;
    }
    UiRect r = rt->Rect();
    Resolved res = Resolve();
    glm::vec4 fraction = res.Size.x > 0.0f
                             ? res.Border / glm::vec4(res.Size.x, res.Size.y, res.Size.x, res.Size.y)
                             : glm::vec4(0.0f);
    switch (Type) {
    case ImageType::Simple:
        AddQuad(vertices, indices, r.Min, r.Max, {0.0f, 0.0f}, {1.0f, 1.0f});
        break;
    case ImageType::Sliced:
        AddSliced(vertices, indices, r, res.Border, fraction);
        break;
    case ImageType::RoundedRect: {
        // The source is sliced at Border; its corner curve spans RoundedRectCornerRadius of it.
        glm::vec4 border = res.Size.x > 0.0f ? res.Border : glm::vec4(24.0f);
        // Scaling the border but not the uv fraction draws the source corner at a radius of
        // Roundness units, as long as the borders fit; 0 collapses them and leaves the centre cell
        // alone.
        float k = std::max(Roundness, 0.0f) / RoundedRectCornerRadius;
        AddSliced(vertices, indices, r, border * k, fraction);
        break;
    }
    case ImageType::Filled: {
        float amount = std::clamp(FillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) {
            break;
        }
        if (Fill == FillMethod::Radial360) {
            AddRadial(vertices, indices, r, amount, FillFromEnd);
            break;
        }
        glm::vec2 min = r.Min, max = r.Max, uvMin{0.0f}, uvMax{1.0f};
        int axis = Fill == FillMethod::Horizontal ? 0 : 1;
        // The uvs are cropped along with the quad, so the sprite is uncovered rather than
        // squeezed: 0.25 of a 200-wide rectangle from the end covers 150 to 200 with uvs 0.75 to
        // 1.
        if (FillFromEnd) {
            min[axis] = r.Max[axis] - r.Size()[axis] * amount;
            uvMin[axis] = 1.0f - amount;
        } else {
            max[axis] = r.Min[axis] + r.Size()[axis] * amount;
            uvMax[axis] = amount;
        }
        AddQuad(vertices, indices, min, max, uvMin, uvMax);
        break;
    }
    }
}

void Image::Submit(RenderContext& context, float groupAlpha) {
    glm::vec4 color = DrawColor(groupAlpha);
    if (color.a <= 0.0f) {
        return;
    }
    RectTransform* rt = Rect();
    const Resolved res = Resolve();
    // Everything BuildMesh reads must be in this key, along with the atlas uvs applied below; an
    // input left out would leave a stale mesh on screen.
    const MeshKey key{rt ? rt->Rect() : UiRect{}, res, Type, Fill, FillAmount, FillFromEnd, Roundness};
    if (!_meshKept || !(key == _meshKey)) {
        BuildMesh(_vertices, _indices);
        for (Vertex& v : _vertices) {
            v.Uv = {res.Uv.x + (res.Uv.z - res.Uv.x) * v.Uv.x, res.Uv.y + (res.Uv.w - res.Uv.y) * v.Uv.y};
            v.Color = 0xffffffffu;
        }
        _meshKey = key;
        // Without a RectTransform the key holds a default rectangle, which a real one could equal,
        // so that empty mesh is not kept.
        _meshKept = rt != nullptr;
    }
    if (_indices.empty()) {
        return;
    }
    context.Render.Ui().AddTriangles(DrawKind::UiImage, res.Texture, _vertices, _indices,
                                     GetTransform().LocalToWorld(), color);
}

} // namespace wf
