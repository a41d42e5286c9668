#include "mapgen/MapGenerator.h"

#include "game/map/data/MapGeometry.h"
#include "game/map/data/MapLoader.h"
#include "game/map/data/MapWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>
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

// Key prices by country id, from the keys each country's areas award (one per area); the start
// country, 0, is open and costs nothing. Country c of n asks for (c + 1) / n of its own keys, rounded
// up: a growing share, all of them for the last, so later countries feel dearer. Never more than its
// own keys, so buying a country never lowers the keys held and a country affordable once stays
// affordable in whatever order a player buys. No price is above a later one (each is cut to the
// lowest share from it on), so the cheapest order is the order of ids; and each leaves
// MapGenerator::SpareKeys of the keys held just before it, or is free when fewer are held.
std::vector<int> KeyPrices(const std::vector<int>& keys) {
    const int count = static_cast<int>(keys.size());
    std::vector<int> prices(count, 0);
    for (int c = count - 1; c >= 1; --c) {
        const int share = (keys[c] * (c + 1) + count - 1) / count; // (c + 1) / count of it, rounded up
        prices[c] = c + 1 < count ? std::min(share, prices[c + 1]) : share;
    }
    int held = count > 0 ? keys[0] : 0;
    for (int c = 1; c < count; ++c) {
        prices[c] = std::clamp(held - MapGenerator::SpareKeys, 0, prices[c]);
        held += keys[c] - prices[c];
    }
    return prices;
}

// One attempt at a map from one seed. The steps run in a fixed order and share what they made so far;
// a step that finds this seed's land or regions unusable says why and the attempt gives up. Every
// random draw comes from the one generator in step order, so a seed always gives the same map.
class ContinentAttempt {
public:
    ContinentAttempt(const MapGeneratorOptions& options, std::uint64_t seed)
        : _options(options), _rng(seed) {}

    // The map, or nothing with `why` set.
    std::optional<MapDefinition> Run(std::string& why) {
        LayOutGrid();
        ShapeLand();
        KeepLargestLandWithoutLakes();
        if (!CollectLandCells() || !GrowAreas() || !TraceAreas() || !TraceCoastline()) {
            why = _why;
            return std::nullopt;
        }
        PickStartArea();
        if (!SeedCountries() || !GrowCountries()) {
            why = _why;
            return std::nullopt;
        }
        NumberCountriesAndAreas();
        if (!PlaceCities() || !PickTutorialPair()) {
            why = _why;
            return std::nullopt;
        }
        return Assemble();
    }

private:
    bool Fail(const char* why) {
        _why = why;
        return false;
    }

    // The cell grid, sized so that the areas get about CellsPerArea cells each, centred on the origin.
    void LayOutGrid() {
        _landArea = LandPerCity * _options.Cities;
        _rx = std::sqrt(_landArea / (Pi * Aspect));
        const double cellArea = _landArea / (_options.Areas * CellsPerArea);
        _size = std::clamp(std::sqrt(cellArea / (1.5 * Sqrt3)), 0.6, 4.0);
        const Vec extent(_rx * 5.0, _rx * Aspect * 5.0);
        _g = BuildGrid(_size, extent, _rng.Next());
        // The continent's middle goes to the origin, where the camera starts.
        const Vec gridMiddle = extent * 0.5;
        for (Vec& p : _g.Center)
            p -= gridMiddle;
        for (Vec& p : _g.CornerPos)
            p -= gridMiddle;
    }

    // Land: a wobbly ellipse, its rim pushed in and out by noise so that bays and capes appear. The
    // shape lives in units of the ellipse, so the land can be rescaled until its size fits the cities.
    void ShapeLand() {
        const Vec middle(0.0);
        const int cellCount = _g.CellCount();
        const std::uint64_t shapeSeed = _rng.Next();
        std::array<double, 7> amplitude{}, phase{};
        for (int k = 0; k < 7; ++k) {
            amplitude[k] = _rng.Range(0.03, 0.16) / std::pow(k + 1.0, 0.7);
            phase[k] = _rng.Range(0, 2 * Pi);
        }
        auto isLand = [&](Vec q) {
            const double angle = std::atan2(q.y, q.x);
            double rim = 1.0;
            for (int k = 0; k < 7; ++k)
                rim += amplitude[k] * std::cos((k + 2) * angle + phase[k]);
            rim += 1.1 * (Fbm(shapeSeed, q * 2.2, 4) - 0.5);
            return glm::length(q) < rim;
        };
        _land.assign(cellCount, 0);
        for (int fit = 0; fit < 4; ++fit) {
            int count = 0;
            for (int cell = 0; cell < cellCount; ++cell) {
                const Vec q = (_g.Center[cell] - middle) / Vec(_rx, _rx * Aspect);
                const bool onGridEdge = std::find(_g.Neighbour[cell].begin(), _g.Neighbour[cell].end(), -1) !=
                                        _g.Neighbour[cell].end();
                _land[cell] = !onGridEdge && isLand(q) ? 1 : 0;
                count += _land[cell];
            }
            const double actual = count * 1.5 * Sqrt3 * _size * _size;
            if (std::abs(actual / _landArea - 1.0) < 0.06)
                break;
            _rx *= std::clamp(std::sqrt(_landArea / actual), 0.7, 1.4);
        }
    }

    // Keeps the largest piece of land, then fills its lakes: every area must be one simple polygon.
    void KeepLargestLandWithoutLakes() {
        const int cellCount = _g.CellCount();
        std::vector<int> component(cellCount, -1);
        int bestComponent = -1;
        size_t bestSize = 0;
        for (int cell = 0, id = 0; cell < cellCount; ++cell) {
            if (!_land[cell] || component[cell] >= 0)
                continue;
            std::vector<int> stack{cell};
            component[cell] = id;
            size_t count = 0;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                ++count;
                for (int other : _g.Neighbour[at])
                    if (other >= 0 && _land[other] && component[other] < 0) {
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
            for (int other : _g.Neighbour[at])
                if (other >= 0 && !sea[other] && component[other] != bestComponent) {
                    sea[other] = 1;
                    stack.push_back(other);
                }
        }
        for (int cell = 0; cell < cellCount; ++cell)
            _land[cell] = sea[cell] != 0 ? 0 : 1;
    }

    bool CollectLandCells() {
        for (int cell = 0; cell < _g.CellCount(); ++cell)
            if (_land[cell])
                _landCells.push_back(cell);
        if (_landCells.size() < static_cast<size_t>(_options.Areas) * 8)
            return Fail("too little land");
        return true;
    }

    // Area seeds: farthest-point picks, then relaxed towards their regions' middles; each area is the
    // region grown from its seed.
    bool GrowAreas() {
        std::vector<int> seeds{_landCells[_rng.Int(static_cast<int>(_landCells.size()))]};
        {
            std::vector<double> distance(_landCells.size(), INFINITY);
            while (static_cast<int>(seeds.size()) < _options.Areas) {
                size_t far = 0;
                for (size_t i = 0; i < _landCells.size(); ++i) {
                    distance[i] = std::min(distance[i],
                                           glm::length(_g.Center[_landCells[i]] - _g.Center[seeds.back()]));
                    if (distance[i] > distance[far])
                        far = i;
                }
                seeds.push_back(_landCells[far]);
            }
        }
        const std::uint64_t borderSeed = _rng.Next();
        const double borderScale = 1.0 / (_size * 3.0);
        for (int round = 0; round < 6; ++round) {
            _labels = GrowRegions(_g, _land, seeds, borderSeed, borderScale);
            std::vector<Vec> sum(seeds.size(), Vec(0.0));
            std::vector<int> count(seeds.size(), 0);
            for (int cell : _landCells) {
                sum[_labels[cell]] += _g.Center[cell];
                ++count[_labels[cell]];
            }
            for (size_t s = 0; s < seeds.size(); ++s) {
                const Vec target = sum[s] / static_cast<double>(std::max(count[s], 1));
                double best = INFINITY;
                for (int cell : _landCells)
                    if (_labels[cell] == static_cast<int>(s) &&
                        glm::length(_g.Center[cell] - target) < best) {
                        best = glm::length(_g.Center[cell] - target);
                        seeds[s] = cell;
                    }
            }
        }

        _areas.assign(_options.Areas, AreaWork{});
        for (int cell : _landCells)
            _areas[_labels[cell]].Cells.push_back(cell);
        for (AreaWork& area : _areas) {
            if (area.Cells.size() < 6)
                return Fail("an area came out too small");
            for (int cell : area.Cells)
                area.Centroid += _g.Center[cell];
            area.Centroid /= static_cast<double>(area.Cells.size());
        }
        return true;
    }

    // Each area's outline, and its neighbours in the order met walking the border counter-clockwise
    // from the east.
    bool TraceAreas() {
        for (int a = 0; a < _options.Areas; ++a) {
            auto loops = BoundaryLoops(_g, _areas[a].Cells, [&](int cell) { return _labels[cell] == a; });
            if (!loops || loops->size() != 1)
                return Fail("an area encloses another");
            _areas[a].Outline = SmoothLoop(_g, _labels, loops->front());
            std::vector<std::pair<double, int>> met;
            for (int cell : _areas[a].Cells)
                for (int k = 0; k < 6; ++k) {
                    const int other = LabelOf(_labels, _g.Neighbour[cell][k]);
                    if (other < 0 || other == a)
                        continue;
                    const Vec d =
                        (_g.Center[cell] + _g.Center[_g.Neighbour[cell][k]]) * 0.5 - _areas[a].Centroid;
                    double angle = std::atan2(d.y, d.x);
                    if (angle < 0)
                        angle += 2 * Pi;
                    met.push_back({angle, other});
                }
            std::sort(met.begin(), met.end());
            for (const auto& [angle, other] : met)
                if (std::find(_areas[a].Neighbours.begin(), _areas[a].Neighbours.end(), other) ==
                    _areas[a].Neighbours.end())
                    _areas[a].Neighbours.push_back(other);
        }
        return true;
    }

    bool TraceCoastline() {
        auto loops = BoundaryLoops(_g, _landCells, [&](int cell) { return _land[cell] != 0; });
        if (!loops || loops->size() != 1)
            return Fail("the coast is not one loop");
        _coastline = SmoothLoop(_g, _labels, loops->front());
        return true;
    }

    // Start area: a roomy area in the lower middle of the land, where the camera opens the game.
    void PickStartArea() {
        constexpr double Infinity = std::numeric_limits<double>::infinity();
        Vec landMiddle(0.0), landLo(Infinity), landHi(-Infinity);
        for (int cell : _landCells) {
            landMiddle += _g.Center[cell];
            landLo = glm::min(landLo, _g.Center[cell]);
            landHi = glm::max(landHi, _g.Center[cell]);
        }
        landMiddle /= static_cast<double>(_landCells.size());
        const Vec startTarget(landMiddle.x, landMiddle.y - 0.2 * (landHi.y - landLo.y));
        std::vector<size_t> sizes;
        for (const AreaWork& area : _areas)
            sizes.push_back(area.Cells.size());
        std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2),
                         sizes.end());
        const size_t medianSize = sizes[sizes.size() / 2];
        for (int a = 0; a < _options.Areas; ++a)
            if (_areas[a].Cells.size() >= medianSize &&
                (_startArea < 0 || glm::length(_areas[a].Centroid - startTarget) <
                                       glm::length(_areas[_startArea].Centroid - startTarget)))
                _startArea = a;
    }

    // Hops from one area to every other through neighbours; -1 where none lead.
    std::vector<int> Hops(int from) const {
        std::vector<int> d(_options.Areas, -1);
        std::queue<int> q;
        d[from] = 0;
        q.push(from);
        while (!q.empty()) {
            const int at = q.front();
            q.pop();
            for (int n : _areas[at].Neighbours)
                if (d[n] < 0) {
                    d[n] = d[at] + 1;
                    q.push(n);
                }
        }
        return d;
    }

    // Country seeds: the start area, then areas far apart in hops.
    bool SeedCountries() {
        _countrySeeds = {_startArea};
        std::vector<int> nearest(_options.Areas, 1 << 30);
        while (static_cast<int>(_countrySeeds.size()) < _options.Countries) {
            const std::vector<int> d = Hops(_countrySeeds.back());
            int far = 0;
            for (int a = 0; a < _options.Areas; ++a) {
                nearest[a] = std::min(nearest[a], d[a] < 0 ? (1 << 30) : d[a]);
                if (nearest[a] > nearest[far])
                    far = a;
            }
            if (nearest[far] == 0)
                return Fail("not enough areas for the countries");
            _countrySeeds.push_back(far);
        }
        return true;
    }

    // Countries grow one area at a time, smallest country first. A few relaxing rounds move each seed
    // to its country's middle, so countries come out of similar size.
    bool GrowCountries() {
        _countrySize.assign(_options.Countries, 0);
        for (int round = 0; round < 4; ++round) {
            for (AreaWork& area : _areas)
                area.Country = -1;
            for (int c = 0; c < _options.Countries; ++c) {
                _areas[_countrySeeds[c]].Country = c;
                _countrySize[c] = 1;
            }
            for (int assigned = _options.Countries; assigned < _options.Areas; ++assigned)
                if (!GiveOneAreaToACountry())
                    return false;
            if (round == 3)
                break;
            MoveCountrySeedsToTheirMiddles();
        }
        return true;
    }

    // The unowned area nearest its neighbour's country seed joins that country; the smallest country
    // with such a neighbour chooses first.
    bool GiveOneAreaToACountry() {
        int chosenCountry = -1, chosenArea = -1;
        double chosenDistance = INFINITY;
        std::vector<int> order(_options.Countries);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int l, int r) { return _countrySize[l] < _countrySize[r]; });
        for (int c : order) {
            for (int a = 0; a < _options.Areas; ++a) {
                if (_areas[a].Country != c)
                    continue;
                for (int n : _areas[a].Neighbours) {
                    const double d = glm::length(_areas[n].Centroid - _areas[_countrySeeds[c]].Centroid);
                    if (_areas[n].Country < 0 && d < chosenDistance) {
                        chosenDistance = d;
                        chosenArea = n;
                        chosenCountry = c;
                    }
                }
            }
            if (chosenArea >= 0)
                break;
        }
        if (chosenArea < 0)
            return Fail("the land falls apart into pieces");
        _areas[chosenArea].Country = chosenCountry;
        ++_countrySize[chosenCountry];
        return true;
    }

    void MoveCountrySeedsToTheirMiddles() {
        for (int c = 0; c < _options.Countries; ++c) {
            Vec sum(0.0);
            for (const AreaWork& area : _areas)
                if (area.Country == c)
                    sum += area.Centroid;
            const Vec target = sum / static_cast<double>(_countrySize[c]);
            double best = INFINITY;
            for (int a = 0; a < _options.Areas; ++a)
                if (_areas[a].Country == c && glm::length(_areas[a].Centroid - target) < best) {
                    best = glm::length(_areas[a].Centroid - target);
                    _countrySeeds[c] = a;
                }
        }
    }

    // Final numbering: the start country first, then by hops from it; areas by country, each country's
    // areas in breadth-first order from its seed (the start area first of all).
    void NumberCountriesAndAreas() {
        const std::vector<int> hopsFromStart = Hops(_startArea);
        const int startCountry = _areas[_startArea].Country;
        _countrySeeds[startCountry] = _startArea;
        _countryOrder.resize(_options.Countries);
        std::iota(_countryOrder.begin(), _countryOrder.end(), 0);
        std::swap(_countryOrder[0], _countryOrder[startCountry]);
        std::stable_sort(_countryOrder.begin() + 1, _countryOrder.end(), [&](int l, int r) {
            return hopsFromStart[_countrySeeds[l]] < hopsFromStart[_countrySeeds[r]];
        });
        _areaId.assign(_options.Areas, -1);
        _countryId.assign(_options.Countries, -1);
        for (int c = 0; c < _options.Countries; ++c) {
            const int work = _countryOrder[c];
            _countryId[work] = c;
            std::queue<int> q;
            q.push(_countrySeeds[work]);
            _areaId[_countrySeeds[work]] = static_cast<int>(_areaOrder.size());
            _areaOrder.push_back(_countrySeeds[work]);
            while (!q.empty()) {
                const int at = q.front();
                q.pop();
                for (int n : _areas[at].Neighbours)
                    if (_areas[n].Country == work && _areaId[n] < 0) {
                        _areaId[n] = static_cast<int>(_areaOrder.size());
                        _areaOrder.push_back(n);
                        q.push(n);
                    }
            }
        }
    }

    // Cities per area in proportion to its land, at least one, at least four in the start area; spread
    // in final area order, clear of the cities of neighbours placed before.
    bool PlaceCities() {
        std::vector<int> cityCount(_options.Areas, 1);
        cityCount[_startArea] = 4;
        {
            int left = _options.Cities - (_options.Areas - 1) - 4;
            const double total = static_cast<double>(_landCells.size());
            std::vector<std::pair<double, int>> remainders;
            int given = 0;
            for (int a = 0; a < _options.Areas; ++a) {
                const double share = left * static_cast<double>(_areas[a].Cells.size()) / total;
                const int whole = static_cast<int>(share);
                cityCount[a] += whole;
                given += whole;
                remainders.push_back({share - whole, a});
            }
            std::sort(remainders.begin(), remainders.end(), std::greater<>());
            for (int i = 0; given < left; ++i, ++given)
                cityCount[remainders[i % remainders.size()].second] += 1;
        }
        for (int work : _areaOrder) {
            AreaWork& area = _areas[work];
            std::vector<Vec> fixed;
            for (int n : area.Neighbours)
                fixed.insert(fixed.end(), _areas[n].Cities.begin(), _areas[n].Cities.end());
            std::optional<std::vector<Vec>> points;
            for (double margin : {0.9 * std::max(1.0, _size), 0.9, 0.6})
                if ((points = SpreadPoints(area.Outline, cityCount[work], margin, 1.6, fixed, _rng)))
                    break;
            if (!points)
                return Fail("an area has no room for its cities");
            area.Cities = *points;
        }
        return true;
    }

    // The tutorial's pair: the closest two cities of the start area whose road stays clear, moved to the
    // front of the area's cities, the western one first so the hand slides left to right.
    bool PickTutorialPair() {
        AreaWork& start = _areas[_startArea];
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
        if (!std::isfinite(best))
            return Fail("no clear first road in the start area");
        if (start.Cities[pair.first].x > start.Cities[pair.second].x)
            std::swap(pair.first, pair.second);
        std::vector<Vec> reordered{start.Cities[pair.first], start.Cities[pair.second]};
        for (size_t i = 0; i < start.Cities.size(); ++i)
            if (i != pair.first && i != pair.second)
                reordered.push_back(start.Cities[i]);
        start.Cities = reordered;
        return true;
    }

    // The definition in final ids: the continent, its countries, then each area with its cities,
    // badge and decorations, and last the countries' badges.
    MapDefinition Assemble() {
        MapDefinition map;
        map.UniqueID = _options.ContinentId;
        map.Name = _options.Name.empty() ? MakeName(_rng) : _options.Name;
        map.SeaColor = Hex("#5B9BD5");
        map.StartCountryId = 0;
        map.StartAreaId = 0;
        map.TutorialCities = {0, 1};
        map.Coastline = _coastline;
        const auto [coastLo, coastHi] = MapGeometry::BoundingBox(_coastline);
        map.Bounds.Min = {std::floor(coastLo.x) - 3.0f, std::floor(coastLo.y) - 3.0f};
        map.Bounds.Max = {std::ceil(coastHi.x) + 3.0f, std::ceil(coastHi.y) + 3.0f};
        AddCountries(map);
        for (int id = 0; id < _options.Areas; ++id)
            AddArea(map, id);
        PlaceCountryBadges(map);
        return map;
    }

    void AddCountries(MapDefinition& map) const {
        std::vector<int> keys(_options.Countries);
        for (int c = 0; c < _options.Countries; ++c) {
            keys[c] = _countrySize[_countryOrder[c]];
        }
        const std::vector<int> prices = KeyPrices(keys);
        for (int c = 0; c < _options.Countries; ++c) {
            CountryDefinition& country = map.Countries.emplace_back();
            country.UniqueID = c;
            country.UnlockCost = prices[c];
            const glm::vec4 fill = Hex(CountryFills[c % CountryFillCount]);
            country.UnlockedStateColor = fill;
            country.UnlockedStateBorderColor = {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, 1.0f};
        }
    }

    // Area `id` with its cities (colour family and style drawn per city), its badge and decorations.
    void AddArea(MapDefinition& map, int id) {
        const AreaWork& work = _areas[_areaOrder[id]];
        AreaDefinition& area = map.Areas.emplace_back();
        area.UniqueID = id;
        area.ParentCountry = _countryId[work.Country];
        area.Outline = work.Outline;
        for (int n : work.Neighbours)
            area.NeighbourAreas.push_back(_areaId[n]);
        map.Countries[area.ParentCountry].ChildAreas.push_back(id);
        for (const Vec& p : work.Cities) {
            CityDefinition& city = map.Cities.emplace_back();
            city.UniqueID = static_cast<int>(map.Cities.size()) - 1;
            city.ParentArea = id;
            city.Position = Snap(p);
            city.SetColor = static_cast<SpriteSetColor>(_rng.Int(SpriteSetColorCount));
            city.SpriteSetNum = _rng.Int(_options.Styles);
            area.Cities.push_back(city.UniqueID);
        }
        PlaceBadge(area, work.Cities);
        PlaceDecorations(area, work);
    }

    // The badge: the spot farthest from both the border and the cities.
    void PlaceBadge(AreaDefinition& area, const std::vector<Vec>& cities) {
        const auto [lo, hi] = MapGeometry::BoundingBox(area.Outline);
        double bestScore = -1;
        for (int tries = 0; tries < 400; ++tries) {
            const Vec p(_rng.Range(lo.x, hi.x), _rng.Range(lo.y, hi.y));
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
    }

    // Decorations: a few trees or hills per area, off the cities, the badge and the likely roads (each
    // city to its two nearest).
    void PlaceDecorations(AreaDefinition& area, const AreaWork& work) {
        const std::vector<Vec>& cities = work.Cities;
        const auto [lo, hi] = MapGeometry::BoundingBox(area.Outline);
        const int decorCount = std::clamp(static_cast<int>(work.Cells.size()) / 6, 1, 8);
        const bool hilly = _rng.Uniform() < 0.35;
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
            const Vec p(_rng.Range(lo.x, hi.x), _rng.Range(lo.y, hi.y));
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
            const int pick = _rng.Int(2);
            decoration.Kind = hilly ? (pick ? DecorKind::Hill : DecorKind::Rock)
                                    : (pick ? DecorKind::Tree : DecorKind::Pine);
            decoration.Position = pf;
            decoration.Scale = Snap(std::round(_rng.Range(0.75, 1.25) * 20.0) / 20.0);
        }
    }

    // A country's badge sits on the badge of its area nearest the country's middle.
    void PlaceCountryBadges(MapDefinition& map) const {
        for (CountryDefinition& country : map.Countries) {
            Vec sum(0.0);
            for (int a : country.ChildAreas)
                sum += _areas[_areaOrder[a]].Centroid;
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
    }

    const MapGeneratorOptions& _options;
    Rng _rng;
    std::string _why;
    double _landArea = 0.0;
    double _rx = 0.0;   // the land ellipse's half width, rescaled until the land fits the cities
    double _size = 0.0; // cell edge length
    Grid _g;
    std::vector<char> _land; // per cell
    std::vector<int> _landCells;
    std::vector<int> _labels; // area work index per cell
    std::vector<AreaWork> _areas;
    std::vector<glm::vec2> _coastline;
    int _startArea = -1;
    std::vector<int> _countrySeeds; // area work index per country work index
    std::vector<int> _countrySize;
    std::vector<int> _countryOrder; // country work index per final id
    std::vector<int> _areaOrder;    // area work index per final id
    std::vector<int> _areaId;       // final id per area work index
    std::vector<int> _countryId;    // final id per country work index
};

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
            ContinentAttempt(options, Mix(options.Seed) + attempt * 0x51ED27ull).Run(why);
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
