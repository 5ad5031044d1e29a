#pragma once
// The pieces a campaign level is built from, each made in one place so that a dressing rule
// (a blocker's look, a sign's board, a guard) changes every generated level at once. They are the
// same kinds of objects the hand-made levels hold: grounds, zones with a surface, roadside signs
// with the form's model, blockers, checkpoints, the finish and the run-out.
#include "game/AvailableState.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace mr::game::campaign {

// One zone as the level data gives it, placed along the track.
struct PlacedZone {
    std::string name;         // object name, unique in the level
    std::string look;         // "road", "water", "snow"... (see surfaceColour)
    AvailableState form = AvailableState::CAR;
    float from = 0.0f;        // z where it starts
    float length = 0.0f;
    bool stops = false;       // other forms stop dead, behind a blocker
    bool hasStopsForm = false;
    AvailableState stopsForm = AvailableState::MAN;  // one more form that stops dead here
    std::vector<AvailableState> choices;             // a decision zone's allowed forms; empty: none
};

// Geometry every piece agrees on.
inline constexpr float kTrackWidth = 8.0f;
inline constexpr float kStartZ = 2.0f;
// Signs stand this far ahead of their zone (about two seconds at the fastest top speed).
inline constexpr float kSignLead = 50.0f;
// How far short of the next zone a decision zone ends.
inline constexpr float kDecisionZoneShortfall = 1.5f;
// The run-out a winner rests on after the Finish.
inline constexpr float kRunOutLength = 76.0f;

// Form number (position in every character's list of forms) of a kind.
int formNumber(AvailableState kind);
// The prefab under prefabs/forms/ that shows a kind ("forms/SnowMobile").
std::string modelPrefab(AvailableState kind);
// Colour of a zone's surface and ground for a look; the road's grey for an unknown one.
std::string surfaceColour(const std::string& look);
bool knownLook(const std::string& look);

nlohmann::json ground(const std::string& name, float from, float length, const std::string& colour);
nlohmann::json zone(const PlacedZone& z);
// The sign of `z`, standing at `at` (kSignLead ahead, or at the start line).
nlohmann::json sign(const PlacedZone& z, float at);
nlohmann::json checkpoint(const std::string& name, float z);
void startPieces(std::vector<nlohmann::json>& into);
void finishPieces(float finishZ, std::vector<nlohmann::json>& into);

}  // namespace mr::game::campaign
