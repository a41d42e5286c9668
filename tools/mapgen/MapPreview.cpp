/*
 * Paints the map in software into one RGB pixel buffer and saves that buffer as a PNG. Write
 * derives the image size from the map's bounds, turns world positions into pixel positions with y
 * flipped, and then lays down sea, beach, area fills, borders, coast, marks, the tutorial road and
 * cities in that order. Nothing is blended: a later shape overwrites what lies under it, so the
 * order of the drawing steps decides what stays visible.
 */
#include "mapgen/MapPreview.h"

#include "game/map/data/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <vector>

// The engine may carry its own copy of stb_image_write; keep ours private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace wf {

namespace {

// Three bytes with no padding, which Save relies on when it hands the whole pixel vector over as
// packed RGB data.
struct Rgb {
    unsigned char R, G, B;
};

// Clamps before scaling, so channels outside 0 to 1 cannot wrap round in the byte. A channel of
// 0.5 gives 127.5 and rounds to 128. Alpha is dropped.
Rgb FromColor(glm::vec4 c) {
    auto channel = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Where the pixel at column x, row y samples the shapes drawn into it.
glm::vec2 PixelCentre(int x, int y) {
    return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

// Pixels are stored row by row with the top row first, the order the PNG writer expects.
class Image {
public:
    Image(int width, int height, Rgb fill)
        : _width(width), _height(height),
          _pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

    // Pixels outside the image are ignored, so the shape methods can run over the edge without
    // clipping their own loops.
    void Set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < _width && y < _height)
            _pixels[y * _width + x] = c;
    }

    // Even-odd scanline fill at pixel centres.
    void FillPolygon(const std::vector<glm::vec2>& points, Rgb c) {
        std::vector<double> crossings;
        for (int y = 0; y < _height; ++y) {
            const double py = y + 0.5;
            crossings.clear();
            // j trails i by one and starts at the last point, so the closing edge is included.
            // With no points the loop body never runs, and the wrapped value of j goes unused.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const glm::vec2 a = points[i], b = points[j];
                // A point exactly on the scanline counts as not above it. An outline passing
                // through a corner therefore crosses once, not twice, and the number of crossings
                // stays even. Horizontal edges fail the test, which also keeps the division below
                // away from zero.
                if ((a.y > py) != (b.y > py))
                    crossings.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            // Each pair of crossings bounds one inside span, and a pixel belongs to it when its
            // centre does. Crossings at 2.3 and 5.5 give ceil(1.8) = 2 to floor(5.0) = 5, so
            // columns 2 to 5 are filled.
            for (size_t k = 0; k + 1 < crossings.size(); k += 2)
                for (int x = static_cast<int>(std::ceil(crossings[k] - 0.5));
                     x <= static_cast<int>(std::floor(crossings[k + 1] - 0.5)); ++x)
                    Set(x, y, c);
        }
    }

    void Line(glm::vec2 a, glm::vec2 b, float width, Rgb c) {
        // Tests every pixel in the segment's bounding box, grown by half the width, against its
        // distance to the segment. That rounds the ends, so consecutive segments of an outline
        // join without gaps.
        const float r = width * 0.5f;
        const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r)),
                  x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r));
        const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r)),
                  y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (MapGeometry::DistanceToSegment(PixelCentre(x, y), a, b) <= r)
                    Set(x, y, c);
    }

    void Disc(glm::vec2 centre, float radius, Rgb c) {
        // The casts cut toward zero rather than down, so the box is widened by one pixel on each
        // side and the distance test picks the real members.
        for (int y = static_cast<int>(centre.y - radius) - 1; y <= static_cast<int>(centre.y + radius) + 1;
             ++y)
            for (int x = static_cast<int>(centre.x - radius) - 1;
                 x <= static_cast<int>(centre.x + radius) + 1; ++x)
                if (glm::length(PixelCentre(x, y) - centre) <= radius)
                    Set(x, y, c);
    }

    bool Save(const std::filesystem::path& file) const {
        // Three channels per pixel and a stride of width * 3 bytes. stb returns zero on failure.
        return stbi_write_png(file.string().c_str(), _width, _height, 3, _pixels.data(), _width * 3) != 0;
    }

private:
    int _width, _height;
    std::vector<Rgb> _pixels;
};

// Indexed by the integer value of a city's SetColor, so the order and length must follow that
// type.
const Rgb FamilyColors[] = {{58, 123, 213}, {61, 170, 92}, {230, 107, 168}, {138, 92, 201}, {240, 138, 46}};

} // namespace

bool MapPreview::Write(const MapDefinition& map, const std::filesystem::path& file, float pixelsPerUnit,
                       std::string& error) {
    // Rounds up so a partial last pixel is kept: 40.2 units at 16 pixels per unit is 643.2, hence
    // 644 pixels.
    const glm::vec2 size = (map.Bounds.Max - map.Bounds.Min) * pixelsPerUnit;
    const int width = static_cast<int>(std::ceil(size.x)), height = static_cast<int>(std::ceil(size.y));
    // The product is taken in long long because two large int sides could overflow. 8000 x 8000 is
    // exactly the limit and still passes.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > 64'000'000) {
        error = "preview size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range";
        return false;
    }
    // World y grows upward and image rows grow downward, so y is measured from the top of the
    // bounds. With Min.x = -10, Max.y = 20 and 16 pixels per unit, the point (-8, 19) lands on
    // (32, 16).
    auto toPixel = [&](glm::vec2 p) {
        return glm::vec2((p.x - map.Bounds.Min.x) * pixelsPerUnit, (map.Bounds.Max.y - p.y) * pixelsPerUnit);
    };
    auto toPixels = [&](const std::vector<glm::vec2>& points) {
        std::vector<glm::vec2> out;
        for (const glm::vec2& p : points)
            out.push_back(toPixel(p));
        return out;
    };

    Image image(width, height, FromColor(map.SeaColor));
    const std::vector<glm::vec2> coast = toPixels(map.Coastline);
    // Borders are 0.08 units wide but at least one pixel, a floor that takes over below 12.5
    // pixels per unit.
    const float line = std::max(1.0f, pixelsPerUnit * 0.08f);
    // Drawn before the areas so their fills cover the landward half of the band and leave sand
    // only on the sea side. The modulo joins the last point to the first.
    for (size_t i = 0; i < coast.size(); ++i)
        image.Line(coast[i], coast[(i + 1) % coast.size()], line * 5, {238, 226, 190}); // beach
    for (const AreaDefinition& area : map.Areas) {
        const CountryDefinition& country = map.Countries[area.ParentCountry];
        // The start area is shown brighter, as if open.
        glm::vec4 fill = country.UnlockedStateColor;
        if (area.UniqueID != map.StartAreaId)
            fill = glm::vec4(glm::vec3(fill) * 0.88f, 1.0f);
        image.FillPolygon(toPixels(area.Outline), FromColor(fill));
    }
    // Borders need their own pass after all fills, or a neighbour's fill would cover half of a
    // line already drawn. On an edge shared by two countries the later area's colour stays.
    for (const AreaDefinition& area : map.Areas) {
        const std::vector<glm::vec2> outline = toPixels(area.Outline);
        const Rgb border = FromColor(map.Countries[area.ParentCountry].UnlockedStateBorderColor);
        for (size_t i = 0; i < outline.size(); ++i)
            image.Line(outline[i], outline[(i + 1) % outline.size()], line, border);
    }
    // The coast goes over the country borders that run along it, so the shoreline has one colour
    // throughout.
    for (size_t i = 0; i < coast.size(); ++i)
        image.Line(coast[i], coast[(i + 1) % coast.size()], line * 1.5f, {60, 60, 70});
    for (const AreaDefinition& area : map.Areas) {
        for (const DecorationDefinition& d : area.Decorations) {
            const bool hill = d.Kind == DecorKind::Hill || d.Kind == DecorKind::Rock;
            image.Disc(toPixel(d.Position), pixelsPerUnit * 0.22f * d.Scale,
                       hill ? Rgb{150, 120, 90} : Rgb{40, 120, 60});
        }
        const glm::vec2 badge = toPixel(area.BadgePosition);
        image.Disc(badge, pixelsPerUnit * 0.3f, {70, 70, 80});
        image.Disc(badge, pixelsPerUnit * 0.2f, {250, 250, 250});
    }
    // Drawn after all area marks, so a country badge stays on top where they overlap.
    for (const CountryDefinition& country : map.Countries) {
        const glm::vec2 badge = toPixel(country.BadgePosition);
        image.Disc(badge, pixelsPerUnit * 0.45f, {200, 160, 30});
        image.Disc(badge, pixelsPerUnit * 0.28f, {255, 225, 90});
    }
    // TutorialCities holds indices into Cities. The road comes before the dots so that they cover
    // its ends.
    const glm::vec2 a = toPixel(map.Cities[map.TutorialCities[0]].Position);
    const glm::vec2 b = toPixel(map.Cities[map.TutorialCities[1]].Position);
    image.Line(a, b, pixelsPerUnit * 0.125f, {90, 90, 100}); // the first road the tutorial asks for
    for (const CityDefinition& city : map.Cities) {
        const glm::vec2 p = toPixel(city.Position);
        image.Disc(p, pixelsPerUnit * 0.25f, {255, 255, 255});
        image.Disc(p, pixelsPerUnit * 0.15f, FamilyColors[static_cast<int>(city.SetColor)]);
    }
    if (!image.Save(file)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace wf
