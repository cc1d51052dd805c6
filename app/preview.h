// `knifeline preview`: a designer's look at one template, on its own, under
// the game's sun and the default sky, written as a phone-sized PNG.
// --first-person shows it as the player sees the hands: under the camera
// (eye height 1.6, looking 10 degrees down) at the hands' place; --play
// STATE plays a state of its animator from the start; --hold TEMPLATE puts
// a knife (or any template) in its "ShellHolder", as the Fighter does;
// --set NAME=VALUE sets an animator parameter (--set NAME fires a trigger)
// before the first frame.
// `knifeline icon` draws a template (a knife skin) for the shop's tiles: a
// square picture on a transparent background, the tip to the upper right,
// fitted to the picture; --silhouette draws the same shape dark and dimmed,
// for locked tiles.
#pragma once

#include <string>
#include <vector>

namespace knifeline {

/// Runs `preview TEMPLATE --screenshot FILE [--yaw DEG] [--at S] [--walk]
/// [--knock S] [--first-person] [--play STATE] [--hold TEMPLATE]
/// [--set NAME[=VALUE]]...` (the words after "preview"). The ground is solid
/// (floor layer); --walk runs a stage (a game controller over the in-memory
/// store) and turns the ragdolls' walking on; --knock S knocks them down at
/// S s. Returns the exit code: 2 for a bad command line or a
/// template that does not load.
int RunPreview(const std::vector<std::string>& args);

/// Runs `icon TEMPLATE --out FILE [--size N] [--silhouette]` (the words
/// after "icon"): N pixels square (default 256, 16 to 1024). Returns the
/// exit code: 2 for a bad command line or a template that does not load.
int RunIcon(const std::vector<std::string>& args);

}  // namespace knifeline
