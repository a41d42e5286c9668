// wayfare-mapgen: makes a continent map file from a seed, checks it as the game will, and can draw a preview.
//
//   wayfare-mapgen --seed 7 --out content/map/continent_0.json --preview /tmp/continent_0.png
#include "game/map/data/MapWriter.h"
#include "mapgen/MapGenerator.h"
#include "mapgen/MapPreview.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Returns 0 on success, 2 when the generator rejects an option and 1 when generating or writing
// fails. The map file is written before the preview, so a failed preview still leaves the map on
// disk.
int Run(int argc, char** argv) {
    wf::MapGeneratorOptions options;
    std::string out, preview;
    float previewScale = 16.0f;
    CLI::App app{"Makes a Wayfare continent map from a seed."};
    app.add_option("--seed", options.Seed, "seed; the same options always make the same map");
    // These checks look at one value at a time during parsing. Rules that tie counts together,
    // such as areas against countries, are left to Generate.
    app.add_option("--countries", options.Countries, "number of countries")->check(CLI::PositiveNumber);
    app.add_option("--areas", options.Areas, "number of areas")->check(CLI::PositiveNumber);
    app.add_option("--cities", options.Cities, "number of cities")->check(CLI::PositiveNumber);
    app.add_option("--id", options.ContinentId, "continent id (names its save record)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--styles", options.Styles, "building styles per colour family")
        ->check(CLI::PositiveNumber);
    app.add_option("--name", options.Name, "continent name (default: made from the seed)");
    app.add_option("--out", out, "map file to write")->required();
    app.add_option("--preview", preview, "also draw the map into this PNG");
    app.add_option("--preview-scale", previewScale, "preview pixels per world unit")
        ->check(CLI::PositiveNumber);
    // This macro returns from Run by itself on a parse error or after --help, so the code below
    // sees only parsed options.
    CLI11_PARSE(app, argc, argv);

    wf::MapGeneratorResult result;
    // Only the Generate call is guarded here. An invalid_argument thrown by a later step reaches
    // main instead and is not reported as a bad option.
    try {
        result = wf::MapGenerator::Generate(options);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "wayfare-mapgen: bad option --%s\n", e.what());
        return 2;
    }
    // A second kind of failure: the options were accepted but no valid map came out, so the reason
    // is in Error rather than in an exception.
    if (!result.Map) {
        std::fprintf(stderr, "wayfare-mapgen: %s\n", result.Error.c_str());
        return 1;
    }
    // Refers into result, which must stay alive and unchanged until the last use below.
    const wf::MapDefinition& map = *result.Map;
    if (!wf::MapWriter::WriteFile(map, out)) {
        std::fprintf(stderr, "wayfare-mapgen: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: continent %d \"%s\": %d countries, %d areas, %d cities, %.0f x %.0f units\n",
                out.c_str(), map.UniqueID, map.Name.c_str(), map.CountriesCount(), map.AreasCount(),
                map.CitiesCount(), map.Bounds.Max.x - map.Bounds.Min.x, map.Bounds.Max.y - map.Bounds.Min.y);
    for (const wf::CountryDefinition& country : map.Countries)
        std::printf("  country %d: %zu areas, %d keys\n", country.UniqueID, country.ChildAreas.size(),
                    country.UnlockCost);
    // An empty path means no preview was asked for. The scale is then unused.
    if (!preview.empty()) {
        std::string error;
        if (!wf::MapPreview::Write(map, preview, previewScale, error)) {
            std::fprintf(stderr, "wayfare-mapgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: preview\n", preview.c_str());
    }
    return 0;
}

} // namespace

// Whatever the generator or the writer could not handle is reported rather than left to abort().
int main(int argc, char** argv) {
    // A rejected option has already become exit code 2 inside Run, so standard exceptions arriving
    // here count as plain failures.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wayfare-mapgen: %s\n", e.what());
        return 1;
    }
}
