#include "mapgen/MapGenerator.h"

#include "game/map/data/MapGeometry.h"
#include "game/map/data/MapLoader.h"
#include "game/map/data/MapWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <numeric>
#include <queue>
#include <stdexcept>
#include <unordered_map>

namespace wf {

namespace {

using Vec = glm::dvec2;
constexpr double Pi = 3.14159265358979323846;
constexpr double Sqrt3 = 1.7320508075688772;

// Land per city, in square units: about a 4-unit spacing, so a camera of size 7 shows a handful of cities.
constexpr double LandPerCity = 15.0;
// Cells per area: enough for borders with some wiggle, few enough to stay quick for big maps.
constexpr double CellsPerArea = 30.0;
// The continent is taller than wide, to fit a phone held upright.
constexpr double Aspect = 1.3;

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// splitmix64: tiny, and the same sequence on every compiler (std distributions are not).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next() { return Mix(_state++ * 0x2545F4914F6CDD1Dull); }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t _state;
};

double Hash01(std::uint64_t seed, std::int64_t x, std::int64_t y) {
    const std::uint64_t h = Mix(seed ^ Mix(static_cast<std::uint64_t>(x) * 0x9E3779B1ull ^
                                           Mix(static_cast<std::uint64_t>(y) + 0x632BE5ABull)));
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// Smooth value noise in [0, 1] and its fractal sum.
double ValueNoise(std::uint64_t seed, Vec p) {
    const double fx = std::floor(p.x), fy = std::floor(p.y);
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    const double tx = p.x - fx, ty = p.y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = Hash01(seed, ix, iy), b = Hash01(seed, ix + 1, iy);
    const double c = Hash01(seed, ix, iy + 1), d = Hash01(seed, ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Fbm(std::uint64_t seed, Vec p, int octaves) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * ValueNoise(seed + static_cast<std::uint64_t>(o) * 7919, p);
        total += amplitude;
        amplitude *= 0.5;
        p *= 2.03;
    }
    return sum / total;
}

float Snap(double v) {
    return static_cast<float>(std::round(v * 1000.0) / 1000.0);
}
glm::vec2 Snap(Vec p) {
    return {Snap(p.x), Snap(p.y)};
}
Vec ToVec(glm::vec2 p) {
    return {p.x, p.y};
}

// The jittered hexagonal cell grid (pointy-top cells, odd rows shifted right).
struct Grid {
    double Size = 1; // edge length
    int Cols = 0, Rows = 0;
    std::vector<Vec> Center;
    std::vector<std::array<int, 6>> Corner;    // corner k at angle 30 + 60k degrees
    std::vector<std::array<int, 6>> Neighbour; // across the edge from corner k to corner k + 1; -1 off grid
    std::vector<Vec> CornerPos;
    std::vector<std::array<int, 3>> CornerCells;

    int CellCount() const { return Cols * Rows; }

    int CellAt(Vec p) const {
        const int r = static_cast<int>(std::lround(p.y / (1.5 * Size)));
        const int c = static_cast<int>(std::lround(p.x / (Sqrt3 * Size) - 0.5 * (r & 1)));
        return (r < 0 || r >= Rows || c < 0 || c >= Cols) ? -1 : r * Cols + c;
    }
};

Grid BuildGrid(double size, Vec extent, std::uint64_t seed) {
    Grid g;
    g.Size = size;
    g.Cols = static_cast<int>(std::ceil(extent.x / (Sqrt3 * size))) + 2;
    g.Rows = static_cast<int>(std::ceil(extent.y / (1.5 * size))) + 2;
    const int n = g.CellCount();
    g.Center.resize(n);
    g.Corner.resize(n);
    g.Neighbour.resize(n);
    std::unordered_map<std::int64_t, int> cornerIds;
    for (int r = 0; r < g.Rows; ++r)
        for (int c = 0; c < g.Cols; ++c)
            g.Center[r * g.Cols + c] = {Sqrt3 * size * (c + 0.5 * (r & 1)), 1.5 * size * r};
    for (int cell = 0; cell < n; ++cell) {
        for (int k = 0; k < 6; ++k) {
            const double angle = (30.0 + 60.0 * k) * Pi / 180.0;
            const Vec p = g.Center[cell] + size * Vec(std::cos(angle), std::sin(angle));
            // Corners lie on a lattice of (size * sqrt3 / 2, size / 2): exact integer keys.
            const auto i = static_cast<std::int64_t>(std::llround(p.x / (Sqrt3 * size * 0.5)));
            const auto j = static_cast<std::int64_t>(std::llround(p.y / (size * 0.5)));
            const std::int64_t key = i * 1000003 + j;
            auto [it, inserted] = cornerIds.try_emplace(key, static_cast<int>(g.CornerPos.size()));
            if (inserted) {
                // Jitter keeps cells simple as long as no corner moves more than a third of an edge.
                const double jitterAngle = 2 * Pi * Hash01(seed, i, j);
                const double jitterRadius = 0.3 * size * std::sqrt(Hash01(seed + 1, i, j));
                g.CornerPos.push_back(p + jitterRadius * Vec(std::cos(jitterAngle), std::sin(jitterAngle)));
                g.CornerCells.push_back({-1, -1, -1});
            }
            g.Corner[cell][k] = it->second;
            auto& cells = g.CornerCells[it->second];
            *std::find(cells.begin(), cells.end(), -1) = cell;

            const double edgeAngle = (60.0 + 60.0 * k) * Pi / 180.0;
            const int other =
                g.CellAt(g.Center[cell] + Sqrt3 * size * Vec(std::cos(edgeAngle), std::sin(edgeAngle)));
            g.Neighbour[cell][k] = other;
        }
    }
    return g;
}

// Label of a cell: area id, or -1 for sea.
int LabelOf(const std::vector<int>& labels, int cell) {
    return cell < 0 ? -1 : labels[cell];
}

bool IsJunction(const Grid& g, const std::vector<int>& labels, int corner) {
    std::array<int, 3> seen{};
    for (int i = 0; i < 3; ++i)
        seen[i] = LabelOf(labels, g.CornerCells[corner][i]);
    return seen[0] != seen[1] && seen[1] != seen[2] && seen[0] != seen[2];
}

// The closed boundary loops (corner ids, counter-clockwise) of the cells for which inside(cell) holds.
// Returns nothing when a corner would be visited twice (a pinched region).
std::optional<std::vector<std::vector<int>>> BoundaryLoops(const Grid& g, const std::vector<int>& cells,
                                                           const std::function<bool(int)>& inside) {
    std::unordered_map<int, int> next;
    for (int cell : cells)
        for (int k = 0; k < 6; ++k) {
            const int other = g.Neighbour[cell][k];
            if (other >= 0 && inside(other))
                continue;
            if (!next.emplace(g.Corner[cell][k], g.Corner[cell][(k + 1) % 6]).second)
                return std::nullopt;
        }
    std::vector<std::vector<int>> loops;
    while (!next.empty()) {
        std::vector<int> loop;
        int start = next.begin()->first;
        // Start from the lowest id so the result does not depend on hash order.
        for (const auto& [from, to] : next)
            start = std::min(start, from);
        int at = start;
        do {
            loop.push_back(at);
            auto it = next.find(at);
            if (it == next.end())
                return std::nullopt;
            at = it->second;
            next.erase(it);
        } while (at != start);
        loops.push_back(std::move(loop));
    }
    return loops;
}

// Corner-cutting with the ends kept. Reversing the input reverses the output bit for bit, which is
// what keeps the two sides of a shared border identical.
std::vector<Vec> ChaikinOpen(std::vector<Vec> points, int iterations) {
    for (int it = 0; it < iterations && points.size() > 2; ++it) {
        std::vector<Vec> out{points.front()};
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec a = points[i], b = points[i + 1];
            if (i > 0)
                out.push_back(0.75 * a + 0.25 * b);
            if (i + 2 < points.size())
                out.push_back(0.25 * a + 0.75 * b);
        }
        out.push_back(points.back());
        points = std::move(out);
    }
    return points;
}

std::vector<Vec> ChaikinClosed(std::vector<Vec> points, int iterations) {
    for (int it = 0; it < iterations; ++it) {
        std::vector<Vec> out;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec a = points[i], b = points[(i + 1) % points.size()];
            out.push_back(0.75 * a + 0.25 * b);
            out.push_back(0.25 * a + 0.75 * b);
        }
        points = std::move(out);
    }
    return points;
}

constexpr int BorderSmoothing = 2;
constexpr int CoastSmoothing = 3;

// Every other corner of a piece, ends kept: breaks up the regular wiggle of the hex cells along the coast.
std::vector<Vec> Thin(const std::vector<Vec>& points) {
    if (points.size() <= 3)
        return points;
    std::vector<Vec> out;
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        out.push_back(points[i]);
    out.push_back(points.back());
    return out;
}

// Whether the edge between two neighbouring corners has the sea on one side.
bool FacesSea(const Grid& g, const std::vector<int>& labels, int cornerA, int cornerB) {
    for (int cell : g.CornerCells[cornerA])
        if (std::find(g.CornerCells[cornerB].begin(), g.CornerCells[cornerB].end(), cell) !=
                g.CornerCells[cornerB].end() &&
            LabelOf(labels, cell) < 0)
            return true;
    return false;
}

// A loop of corners turned into a smooth outline: cut at junctions (corners of three labels), each
// piece between two junctions smoothed on its own. A border piece is walked in opposite directions by
// its two areas, and the corner-cutting is symmetric, so both get the same points; a coast piece is
// walked the same way by its area and by the coastline, so it may be thinned first.
std::vector<glm::vec2> SmoothLoop(const Grid& g, const std::vector<int>& labels,
                                  const std::vector<int>& loop) {
    std::vector<size_t> junctions;
    for (size_t i = 0; i < loop.size(); ++i)
        if (IsJunction(g, labels, loop[i]))
            junctions.push_back(i);
    std::vector<Vec> result;
    if (junctions.empty()) {
        // Only an island of one area has no junction; its whole border is coast.
        std::vector<Vec> points;
        for (size_t i = 0; i < loop.size(); i += 2)
            points.push_back(g.CornerPos[loop[i]]);
        result = ChaikinClosed(points, CoastSmoothing);
    } else {
        for (size_t j = 0; j < junctions.size(); ++j) {
            const size_t from = junctions[j];
            const size_t to = junctions[(j + 1) % junctions.size()];
            std::vector<Vec> piece;
            for (size_t i = from;; i = (i + 1) % loop.size()) {
                piece.push_back(g.CornerPos[loop[i]]);
                if (i == to && piece.size() > 1)
                    break;
            }
            const bool coast = FacesSea(g, labels, loop[from], loop[(from + 1) % loop.size()]);
            piece = coast ? ChaikinOpen(Thin(piece), CoastSmoothing) : ChaikinOpen(piece, BorderSmoothing);
            result.insert(result.end(), piece.begin(), piece.end() - 1);
        }
    }
    std::vector<glm::vec2> outline;
    for (const Vec& p : result) {
        const glm::vec2 s = Snap(p);
        if (outline.empty() || outline.back() != s)
            outline.push_back(s);
    }
    while (outline.size() > 1 && outline.front() == outline.back())
        outline.pop_back();
    return outline;
}

// Multi-source Dijkstra over land cells: every cell goes to the seed with the cheapest path. Regions are
// connected by construction; noisy edge costs make their borders wander.
std::vector<int> GrowRegions(const Grid& g, const std::vector<char>& land, const std::vector<int>& seeds,
                             std::uint64_t noiseSeed, double noiseScale) {
    std::vector<double> cost(g.CellCount(), INFINITY);
    std::vector<int> label(g.CellCount(), -1);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (size_t s = 0; s < seeds.size(); ++s) {
        cost[seeds[s]] = 0;
        label[seeds[s]] = static_cast<int>(s);
        queue.push({0.0, seeds[s]});
    }
    while (!queue.empty()) {
        auto [c, cell] = queue.top();
        queue.pop();
        if (c > cost[cell])
            continue;
        for (int k = 0; k < 6; ++k) {
            const int other = g.Neighbour[cell][k];
            if (other < 0 || !land[other])
                continue;
            const Vec mid = (g.Center[cell] + g.Center[other]) * 0.5;
            const double weight = 0.35 + 1.3 * Fbm(noiseSeed, mid * noiseScale, 3);
            const double next = c + weight;
            if (next < cost[other]) {
                cost[other] = next;
                label[other] = label[cell];
                queue.push({next, other});
            }
        }
    }
    return label;
}

std::string MakeName(Rng& rng) {
    static const char* first[] = {"Ver", "Al",  "Mar", "Tor", "El",  "Sol",
                                  "Kal", "Bel", "Or",  "Val", "Ner", "Ast"};
    static const char* middle[] = {"a", "e", "i", "o", "an", "en", "or", "ir"};
    static const char* last[] = {"dia", "ria", "nia", "mar", "land", "vale", "tia", "mora", "sen"};
    std::string name = first[rng.Int(12)];
    name += middle[rng.Int(8)];
    name += last[rng.Int(9)];
    return name;
}

glm::vec4 Hex(const char* text) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    glm::vec4 color(1.0f);
    for (int i = 0; i < 3; ++i)
        color[i] = static_cast<float>(digit(text[1 + 2 * i]) * 16 + digit(text[2 + 2 * i])) / 255.0f;
    return color;
}

// Open-country fills: soft, distinct, light enough for white city circles and dark roads on top.
const char* const CountryFills[] = {"#9CD67A", "#F0D27A", "#F2A97E", "#B9A9E3", "#7FCFC3",
                                    "#E990A6", "#C7DE7C", "#9FC3EA", "#E6B97A", "#A6D9A0"};
constexpr int CountryFillCount = 10;

struct AreaWork {
    std::vector<int> Cells;
    Vec Centroid{0.0};
    std::vector<glm::vec2> Outline;
    std::vector<int> Neighbours; // work indexes
    int Country = -1;
    std::vector<Vec> Cities;
};

// Spreads count points inside the outline, each as far as possible from the others and from the
// fixed points (Mitchell's best candidate, a cheap Poisson-disc); keeps margin from the border.
std::optional<std::vector<Vec>> SpreadPoints(const std::vector<glm::vec2>& outline, int count, double margin,
                                             double minSpacing, const std::vector<Vec>& fixed, Rng& rng) {
    const auto [lo, hi] = MapGeometry::BoundingBox(outline);
    std::vector<Vec> placed;
    for (int n = 0; n < count; ++n) {
        double bestScore = -1;
        Vec best{0.0};
        const int candidates = 40 + 10 * n;
        int tries = 0;
        for (int found = 0; found < candidates && tries < candidates * 60; ++tries) {
            const Vec p(rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y));
            const glm::vec2 pf(static_cast<float>(p.x), static_cast<float>(p.y));
            if (!MapGeometry::Contains(outline, pf) || MapGeometry::DistanceToOutline(outline, pf) < margin)
                continue;
            ++found;
            double nearest = INFINITY;
            for (const Vec& q : placed)
                nearest = std::min(nearest, glm::length(p - q));
            for (const Vec& q : fixed)
                nearest = std::min(nearest, glm::length(p - q));
            if (nearest > bestScore) {
                bestScore = nearest;
                best = p;
            }
        }
        if (bestScore < minSpacing)
            return std::nullopt;
        placed.push_back(best);
    }
    return placed;
}

// One attempt at a map; nothing when this seed's land or regions came out unusable.
std::optional<MapDefinition> TryGenerate(const MapGeneratorOptions& options, std::uint64_t seed,
                                         std::string& why) {
    Rng rng(seed);
    const double landArea = LandPerCity * options.Cities;
    double rx = std::sqrt(landArea / (Pi * Aspect));
    const double cellArea = landArea / (options.Areas * CellsPerArea);
    const double size = std::clamp(std::sqrt(cellArea / (1.5 * Sqrt3)), 0.6, 4.0);
    const Vec extent(rx * 5.0, rx * Aspect * 5.0);
    Grid g = BuildGrid(size, extent, rng.Next());
    // The continent's middle goes to the origin, where the camera starts.
    const Vec gridMiddle = extent * 0.5;
    for (Vec& p : g.Center)
        p -= gridMiddle;
    for (Vec& p : g.CornerPos)
        p -= gridMiddle;
    const Vec middle(0.0);
    const int cellCount = g.CellCount();

    // Land: a wobbly ellipse, its rim pushed in and out by noise so that bays and capes appear. The
    // shape lives in units of the ellipse, so the land can be rescaled until its size fits the cities.
    const std::uint64_t shapeSeed = rng.Next();
    std::array<double, 7> amplitude{}, phase{};
    for (int k = 0; k < 7; ++k) {
        amplitude[k] = rng.Range(0.03, 0.16) / std::pow(k + 1.0, 0.7);
        phase[k] = rng.Range(0, 2 * Pi);
    }
    auto isLand = [&](Vec q) {
        const double angle = std::atan2(q.y, q.x);
        double rim = 1.0;
        for (int k = 0; k < 7; ++k)
            rim += amplitude[k] * std::cos((k + 2) * angle + phase[k]);
        rim += 1.1 * (Fbm(shapeSeed, q * 2.2, 4) - 0.5);
        return glm::length(q) < rim;
    };
    std::vector<char> land(cellCount, 0);
    for (int fit = 0; fit < 4; ++fit) {
        int count = 0;
        for (int cell = 0; cell < cellCount; ++cell) {
            const Vec q = (g.Center[cell] - middle) / Vec(rx, rx * Aspect);
            const bool onGridEdge =
                std::find(g.Neighbour[cell].begin(), g.Neighbour[cell].end(), -1) != g.Neighbour[cell].end();
            land[cell] = !onGridEdge && isLand(q);
            count += land[cell];
        }
        const double actual = count * 1.5 * Sqrt3 * size * size;
        if (std::abs(actual / landArea - 1.0) < 0.06)
            break;
        rx *= std::clamp(std::sqrt(landArea / actual), 0.7, 1.4);
    }
    // Keep the largest piece of land, then fill its lakes: every area must be one simple polygon.
    {
        std::vector<int> component(cellCount, -1);
        int bestComponent = -1;
        size_t bestSize = 0;
        for (int cell = 0, id = 0; cell < cellCount; ++cell) {
            if (!land[cell] || component[cell] >= 0)
                continue;
            std::vector<int> stack{cell};
            component[cell] = id;
            size_t count = 0;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                ++count;
                for (int other : g.Neighbour[at])
                    if (other >= 0 && land[other] && component[other] < 0) {
                        component[other] = id;
                        stack.push_back(other);
                    }
            }
            if (count > bestSize) {
                bestSize = count;
                bestComponent = id;
            }
            ++id;
        }
        std::vector<char> sea(cellCount, 0);
        std::vector<int> stack{0};
        sea[0] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (int other : g.Neighbour[at])
                if (other >= 0 && !sea[other] && component[other] != bestComponent) {
                    sea[other] = 1;
                    stack.push_back(other);
                }
        }
        for (int cell = 0; cell < cellCount; ++cell)
            land[cell] = !sea[cell];
    }
    std::vector<int> landCells;
    for (int cell = 0; cell < cellCount; ++cell)
        if (land[cell])
            landCells.push_back(cell);
    if (landCells.size() < static_cast<size_t>(options.Areas) * 8) {
        why = "too little land";
        return std::nullopt;
    }

    // Area seeds: farthest-point picks, then relaxed towards their regions' middles.
    std::vector<int> seeds{landCells[rng.Int(static_cast<int>(landCells.size()))]};
    {
        std::vector<double> distance(landCells.size(), INFINITY);
        while (static_cast<int>(seeds.size()) < options.Areas) {
            size_t far = 0;
            for (size_t i = 0; i < landCells.size(); ++i) {
                distance[i] =
                    std::min(distance[i], glm::length(g.Center[landCells[i]] - g.Center[seeds.back()]));
                if (distance[i] > distance[far])
                    far = i;
            }
            seeds.push_back(landCells[far]);
        }
    }
    const std::uint64_t borderSeed = rng.Next();
    const double borderScale = 1.0 / (size * 3.0);
    std::vector<int> labels;
    for (int round = 0; round < 6; ++round) {
        labels = GrowRegions(g, land, seeds, borderSeed, borderScale);
        std::vector<Vec> sum(seeds.size(), Vec(0.0));
        std::vector<int> count(seeds.size(), 0);
        for (int cell : landCells) {
            sum[labels[cell]] += g.Center[cell];
            ++count[labels[cell]];
        }
        for (size_t s = 0; s < seeds.size(); ++s) {
            const Vec target = sum[s] / static_cast<double>(std::max(count[s], 1));
            double best = INFINITY;
            for (int cell : landCells)
                if (labels[cell] == static_cast<int>(s) && glm::length(g.Center[cell] - target) < best) {
                    best = glm::length(g.Center[cell] - target);
                    seeds[s] = cell;
                }
        }
    }

    std::vector<AreaWork> areas(options.Areas);
    for (int cell : landCells)
        areas[labels[cell]].Cells.push_back(cell);
    for (AreaWork& area : areas) {
        if (area.Cells.size() < 6) {
            why = "an area came out too small";
            return std::nullopt;
        }
        for (int cell : area.Cells)
            area.Centroid += g.Center[cell];
        area.Centroid /= static_cast<double>(area.Cells.size());
    }
    for (int a = 0; a < options.Areas; ++a) {
        auto loops = BoundaryLoops(g, areas[a].Cells, [&](int cell) { return labels[cell] == a; });
        if (!loops || loops->size() != 1) {
            why = "an area encloses another";
            return std::nullopt;
        }
        areas[a].Outline = SmoothLoop(g, labels, loops->front());
        // Neighbours in the order met walking the border counter-clockwise from the east.
        std::vector<std::pair<double, int>> met;
        for (int cell : areas[a].Cells)
            for (int k = 0; k < 6; ++k) {
                const int other = LabelOf(labels, g.Neighbour[cell][k]);
                if (other < 0 || other == a)
                    continue;
                const Vec d = (g.Center[cell] + g.Center[g.Neighbour[cell][k]]) * 0.5 - areas[a].Centroid;
                double angle = std::atan2(d.y, d.x);
                if (angle < 0)
                    angle += 2 * Pi;
                met.push_back({angle, other});
            }
        std::sort(met.begin(), met.end());
        for (const auto& [angle, other] : met)
            if (std::find(areas[a].Neighbours.begin(), areas[a].Neighbours.end(), other) ==
                areas[a].Neighbours.end())
                areas[a].Neighbours.push_back(other);
    }
    std::vector<glm::vec2> coastline;
    {
        auto loops = BoundaryLoops(g, landCells, [&](int cell) { return land[cell] != 0; });
        if (!loops || loops->size() != 1) {
            why = "the coast is not one loop";
            return std::nullopt;
        }
        coastline = SmoothLoop(g, labels, loops->front());
    }

    // Start area: a roomy area in the lower middle of the land, where the camera opens the game.
    Vec landMiddle(0.0), landLo(INFINITY), landHi(-INFINITY);
    for (int cell : landCells) {
        landMiddle += g.Center[cell];
        landLo = glm::min(landLo, g.Center[cell]);
        landHi = glm::max(landHi, g.Center[cell]);
    }
    landMiddle /= static_cast<double>(landCells.size());
    const Vec startTarget(landMiddle.x, landMiddle.y - 0.2 * (landHi.y - landLo.y));
    std::vector<size_t> sizes;
    for (const AreaWork& area : areas)
        sizes.push_back(area.Cells.size());
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    const size_t medianSize = sizes[sizes.size() / 2];
    int startArea = -1;
    for (int a = 0; a < options.Areas; ++a)
        if (areas[a].Cells.size() >= medianSize &&
            (startArea < 0 || glm::length(areas[a].Centroid - startTarget) <
                                  glm::length(areas[startArea].Centroid - startTarget)))
            startArea = a;

    // Countries: seeds far apart in area hops, grown one area at a time, smallest country first.
    auto hops = [&](int from) {
        std::vector<int> d(options.Areas, -1);
        std::queue<int> q;
        d[from] = 0;
        q.push(from);
        while (!q.empty()) {
            const int at = q.front();
            q.pop();
            for (int n : areas[at].Neighbours)
                if (d[n] < 0) {
                    d[n] = d[at] + 1;
                    q.push(n);
                }
        }
        return d;
    };
    std::vector<int> countrySeeds{startArea};
    {
        std::vector<int> nearest(options.Areas, 1 << 30);
        while (static_cast<int>(countrySeeds.size()) < options.Countries) {
            const std::vector<int> d = hops(countrySeeds.back());
            int far = 0;
            for (int a = 0; a < options.Areas; ++a) {
                nearest[a] = std::min(nearest[a], d[a] < 0 ? (1 << 30) : d[a]);
                if (nearest[a] > nearest[far])
                    far = a;
            }
            if (nearest[far] == 0) {
                why = "not enough areas for the countries";
                return std::nullopt;
            }
            countrySeeds.push_back(far);
        }
    }
    // A few relaxing rounds move each seed to its country's middle, so countries come out of similar size.
    std::vector<int> countrySize(options.Countries, 0);
    for (int round = 0; round < 4; ++round) {
        for (AreaWork& area : areas)
            area.Country = -1;
        for (int c = 0; c < options.Countries; ++c) {
            areas[countrySeeds[c]].Country = c;
            countrySize[c] = 1;
        }
        for (int assigned = options.Countries; assigned < options.Areas;) {
            int chosenCountry = -1, chosenArea = -1;
            double chosenDistance = INFINITY;
            std::vector<int> order(options.Countries);
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(),
                             [&](int l, int r) { return countrySize[l] < countrySize[r]; });
            for (int c : order) {
                for (int a = 0; a < options.Areas; ++a) {
                    if (areas[a].Country != c)
                        continue;
                    for (int n : areas[a].Neighbours) {
                        const double d = glm::length(areas[n].Centroid - areas[countrySeeds[c]].Centroid);
                        if (areas[n].Country < 0 && d < chosenDistance) {
                            chosenDistance = d;
                            chosenArea = n;
                            chosenCountry = c;
                        }
                    }
                }
                if (chosenArea >= 0)
                    break;
            }
            if (chosenArea < 0) {
                why = "the land falls apart into pieces";
                return std::nullopt;
            }
            areas[chosenArea].Country = chosenCountry;
            ++countrySize[chosenCountry];
            ++assigned;
        }
        if (round == 3)
            break;
        for (int c = 0; c < options.Countries; ++c) {
            Vec sum(0.0);
            for (const AreaWork& area : areas)
                if (area.Country == c)
                    sum += area.Centroid;
            const Vec target = sum / static_cast<double>(countrySize[c]);
            double best = INFINITY;
            for (int a = 0; a < options.Areas; ++a)
                if (areas[a].Country == c && glm::length(areas[a].Centroid - target) < best) {
                    best = glm::length(areas[a].Centroid - target);
                    countrySeeds[c] = a;
                }
        }
    }

    // Final numbering: the start country first, then by hops from it; areas by country, each country's
    // areas in breadth-first order from its seed (the start area first of all); cities by area.
    const std::vector<int> hopsFromStart = hops(startArea);
    const int startCountry = areas[startArea].Country;
    countrySeeds[startCountry] = startArea;
    std::vector<int> countryOrder(options.Countries);
    std::iota(countryOrder.begin(), countryOrder.end(), 0);
    std::swap(countryOrder[0], countryOrder[startCountry]);
    std::stable_sort(countryOrder.begin() + 1, countryOrder.end(), [&](int l, int r) {
        return hopsFromStart[countrySeeds[l]] < hopsFromStart[countrySeeds[r]];
    });
    std::vector<int> areaOrder; // work index per final id
    std::vector<int> areaId(options.Areas, -1);
    std::vector<int> countryId(options.Countries, -1);
    for (int c = 0; c < options.Countries; ++c) {
        const int work = countryOrder[c];
        countryId[work] = c;
        std::queue<int> q;
        q.push(countrySeeds[work]);
        areaId[countrySeeds[work]] = static_cast<int>(areaOrder.size());
        areaOrder.push_back(countrySeeds[work]);
        while (!q.empty()) {
            const int at = q.front();
            q.pop();
            for (int n : areas[at].Neighbours)
                if (areas[n].Country == work && areaId[n] < 0) {
                    areaId[n] = static_cast<int>(areaOrder.size());
                    areaOrder.push_back(n);
                    q.push(n);
                }
        }
    }

    // Cities per area in proportion to its land, at least one, at least four in the start area.
    std::vector<int> cityCount(options.Areas, 1);
    cityCount[startArea] = 4;
    {
        int left = options.Cities - (options.Areas - 1) - 4;
        const double total = static_cast<double>(landCells.size());
        std::vector<std::pair<double, int>> remainders;
        int given = 0;
        for (int a = 0; a < options.Areas; ++a) {
            const double share = left * areas[a].Cells.size() / total;
            const int whole = static_cast<int>(share);
            cityCount[a] += whole;
            given += whole;
            remainders.push_back({share - whole, a});
        }
        std::sort(remainders.begin(), remainders.end(), std::greater<>());
        for (int i = 0; given < left; ++i, ++given)
            cityCount[remainders[i % remainders.size()].second] += 1;
    }
    for (int work : areaOrder) {
        AreaWork& area = areas[work];
        std::vector<Vec> fixed;
        for (int n : area.Neighbours)
            fixed.insert(fixed.end(), areas[n].Cities.begin(), areas[n].Cities.end());
        std::optional<std::vector<Vec>> points;
        for (double margin : {0.9 * std::max(1.0, size), 0.9, 0.6})
            if ((points = SpreadPoints(area.Outline, cityCount[work], margin, 1.6, fixed, rng)))
                break;
        if (!points) {
            why = "an area has no room for its cities";
            return std::nullopt;
        }
        area.Cities = *points;
    }

    // The tutorial's pair: the closest two cities of the start area whose road stays clear.
    AreaWork& start = areas[startArea];
    {
        double best = INFINITY;
        std::pair<size_t, size_t> pair{0, 0};
        for (size_t i = 0; i < start.Cities.size(); ++i)
            for (size_t j = i + 1; j < start.Cities.size(); ++j) {
                const glm::vec2 a = Snap(start.Cities[i]), b = Snap(start.Cities[j]);
                const double d = glm::length(start.Cities[i] - start.Cities[j]);
                if (d >= best || !MapGeometry::SegmentInside(start.Outline, a, b))
                    continue;
                bool clear = true;
                for (size_t k = 0; k < start.Cities.size() && clear; ++k)
                    if (k != i && k != j && MapGeometry::DistanceToSegment(Snap(start.Cities[k]), a, b) < 1.0)
                        clear = false;
                if (clear) {
                    best = d;
                    pair = {i, j};
                }
            }
        if (!std::isfinite(best)) {
            why = "no clear first road in the start area";
            return std::nullopt;
        }
        // City A is the western one, so the hand slides left to right.
        if (start.Cities[pair.first].x > start.Cities[pair.second].x)
            std::swap(pair.first, pair.second);
        std::vector<Vec> reordered{start.Cities[pair.first], start.Cities[pair.second]};
        for (size_t i = 0; i < start.Cities.size(); ++i)
            if (i != pair.first && i != pair.second)
                reordered.push_back(start.Cities[i]);
        start.Cities = reordered;
    }

    MapDefinition map;
    map.UniqueID = options.ContinentId;
    map.Name = options.Name.empty() ? MakeName(rng) : options.Name;
    map.SeaColor = Hex("#5B9BD5");
    map.StartCountryId = 0;
    map.StartAreaId = 0;
    map.TutorialCities = {0, 1};
    map.Coastline = coastline;
    const auto [coastLo, coastHi] = MapGeometry::BoundingBox(coastline);
    map.Bounds.Min = {std::floor(coastLo.x) - 3.0f, std::floor(coastLo.y) - 3.0f};
    map.Bounds.Max = {std::ceil(coastHi.x) + 3.0f, std::ceil(coastHi.y) + 3.0f};

    int areasBefore = 0;
    for (int c = 0; c < options.Countries; ++c) {
        CountryDefinition& country = map.Countries.emplace_back();
        country.UniqueID = c;
        // A key is earned per finished area: the next country asks for about half the areas so far.
        country.UnlockCost = c == 0 ? 0 : std::max(1, (areasBefore + 1) / 2);
        const glm::vec4 fill = Hex(CountryFills[c % CountryFillCount]);
        country.UnlockedStateColor = fill;
        country.UnlockedStateBorderColor = {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, 1.0f};
        areasBefore += countrySize[countryOrder[c]];
    }
    for (int id = 0; id < options.Areas; ++id) {
        const AreaWork& work = areas[areaOrder[id]];
        AreaDefinition& area = map.Areas.emplace_back();
        area.UniqueID = id;
        area.ParentCountry = countryId[work.Country];
        area.Outline = work.Outline;
        for (int n : work.Neighbours)
            area.NeighbourAreas.push_back(areaId[n]);
        map.Countries[area.ParentCountry].ChildAreas.push_back(id);
        for (const Vec& p : work.Cities) {
            CityDefinition& city = map.Cities.emplace_back();
            city.UniqueID = static_cast<int>(map.Cities.size()) - 1;
            city.ParentArea = id;
            city.Position = Snap(p);
            city.SetColor = static_cast<SpriteSetColor>(rng.Int(SpriteSetColorCount));
            city.SpriteSetNum = rng.Int(options.Styles);
            area.Cities.push_back(city.UniqueID);
        }

        // The badge: the spot farthest from both the border and the cities.
        std::vector<Vec> cities = work.Cities;
        const auto [lo, hi] = MapGeometry::BoundingBox(area.Outline);
        double bestScore = -1;
        for (int tries = 0; tries < 400; ++tries) {
            const Vec p(rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y));
            const glm::vec2 pf = Snap(p);
            if (!MapGeometry::Contains(area.Outline, pf))
                continue;
            double score = MapGeometry::DistanceToOutline(area.Outline, pf);
            for (const Vec& c : cities)
                score = std::min(score, glm::length(p - c));
            if (score > bestScore) {
                bestScore = score;
                area.BadgePosition = pf;
            }
        }

        // Decorations: a few trees or hills per area, off the cities, the badge and the likely roads.
        const int decorCount = std::clamp(static_cast<int>(work.Cells.size()) / 6, 1, 8);
        const bool hilly = rng.Uniform() < 0.35;
        std::vector<std::pair<Vec, Vec>> roads;
        for (size_t i = 0; i < cities.size(); ++i) {
            std::vector<std::pair<double, size_t>> byDistance;
            for (size_t j = 0; j < cities.size(); ++j)
                if (j != i)
                    byDistance.push_back({glm::length(cities[i] - cities[j]), j});
            std::sort(byDistance.begin(), byDistance.end());
            for (size_t k = 0; k < std::min<size_t>(2, byDistance.size()); ++k)
                roads.push_back({cities[i], cities[byDistance[k].second]});
        }
        for (int tries = 0; tries < 300 && static_cast<int>(area.Decorations.size()) < decorCount; ++tries) {
            const Vec p(rng.Range(lo.x, hi.x), rng.Range(lo.y, hi.y));
            const glm::vec2 pf = Snap(p);
            if (!MapGeometry::Contains(area.Outline, pf) ||
                MapGeometry::DistanceToOutline(area.Outline, pf) < 0.5 ||
                glm::length(ToVec(area.BadgePosition) - p) < 1.3)
                continue;
            bool clear = true;
            for (const Vec& c : cities)
                clear = clear && glm::length(c - p) >= 1.0;
            for (const auto& [a, b] : roads)
                clear = clear && MapGeometry::DistanceToSegment(pf, Snap(a), Snap(b)) >= 0.45;
            for (const DecorationDefinition& d : area.Decorations)
                clear = clear && glm::length(ToVec(d.Position) - p) >= 0.9;
            if (!clear)
                continue;
            DecorationDefinition& decoration = area.Decorations.emplace_back();
            const int pick = rng.Int(2);
            decoration.Kind = hilly ? (pick ? DecorKind::Hill : DecorKind::Rock)
                                    : (pick ? DecorKind::Tree : DecorKind::Pine);
            decoration.Position = pf;
            decoration.Scale = Snap(std::round(rng.Range(0.75, 1.25) * 20.0) / 20.0);
        }
    }
    // A country's badge sits on the badge of its area nearest the country's middle.
    for (CountryDefinition& country : map.Countries) {
        Vec sum(0.0);
        for (int a : country.ChildAreas)
            sum += areas[areaOrder[a]].Centroid;
        const Vec middlePoint = sum / static_cast<double>(country.ChildAreas.size());
        double best = INFINITY;
        for (int a : country.ChildAreas) {
            const double d = glm::length(ToVec(map.Areas[a].BadgePosition) - middlePoint);
            if (d < best) {
                best = d;
                country.BadgePosition = map.Areas[a].BadgePosition;
            }
        }
    }
    return map;
}

void CheckOptions(const MapGeneratorOptions& o) {
    if (o.Countries < 1)
        throw std::invalid_argument("countries: must be at least 1");
    if (o.Areas < o.Countries)
        throw std::invalid_argument("areas: must be at least the number of countries");
    if (o.Areas < 2)
        throw std::invalid_argument("areas: must be at least 2");
    if (o.Cities < o.Areas + 3)
        throw std::invalid_argument("cities: need one per area and four in the start area (areas + 3)");
    if (o.Styles < 1)
        throw std::invalid_argument("styles: must be at least 1");
    if (o.ContinentId < 0)
        throw std::invalid_argument("id: must be 0 or more");
}

} // namespace

MapGeneratorResult MapGenerator::Generate(const MapGeneratorOptions& options) {
    CheckOptions(options);
    std::string lastProblem;
    for (std::uint64_t attempt = 0; attempt < 12; ++attempt) {
        std::string why;
        std::optional<MapDefinition> map =
            TryGenerate(options, Mix(options.Seed) + attempt * 0x51ED27ull, why);
        if (!map) {
            lastProblem = why;
            continue;
        }
        // What counts is what a file would hold: check the written text, as the game will read it.
        MapLoadResult loaded = MapLoader::LoadText(MapWriter::ToText(*map), "generated map");
        if (loaded.Ok())
            return {std::move(loaded.Map), {}};
        lastProblem = loaded.Error;
    }
    return {std::nullopt,
            "no valid map for seed " + std::to_string(options.Seed) + "; last problem: " + lastProblem};
}

} // namespace wf
