// The campaign's prepared starts: a continent nearly done, so that a round of a few seconds of play
// reaches what a fresh start takes hours to: a continent reset, a country bought with keys, areas
// opened for money and for free. Made once per campaign from the record a first start of the game
// writes, changed as play would have left it, and copied into each round's data folder.
//
// Every country and area is open and every city has its roads (a chain through each area's
// cities), every area has awarded its key, at the start tier, with money for the purchases to come,
// except:
//   - Reset: area 6 is closed, with the level grant to open it and three keys; opening it and
//     connecting its three cities completes the continent, and the game offers the reset.
//   - Country: country 4 is closed (its areas and cities with it), with its price in keys and one
//     level grant; buying it opens its first area for free and the next for money.
#pragma once

#include <filesystem>
#include <string>

namespace wf::killcampaign {

enum class PreparedStart { Reset, Country };

// Prepares the folder (which a first start of the game has made: its store and record) for the
// start; false with what went wrong in error.
bool PrepareNearlyComplete(const std::filesystem::path& folder, const std::filesystem::path& content,
                           PreparedStart start, std::string& error);

} // namespace wf::killcampaign
