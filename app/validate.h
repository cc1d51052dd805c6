// `knifeline validate [FILE...]`: a designer's check of the content. Loads
// every template, material, mesh, tuning, controller and clip file under the resource root (or
// only the given template files), so every nested template, material, mesh
// and clip they name must resolve, and checks
// what a stage (a template whose root has a Stage component) needs to play:
// a route (a child of the root whose first child is a Waypoint), at least
// three waypoints ending with a Finish one, and a transport (a Helycopter
// component). The stage catalogue's paths must name stage templates. The
// tuning asset's hitParticles must hold three templates.
// Prints one line per fault, "FILE: POINTER: reason", FILE relative to the
// resource root when it lies inside it.
// Does not: play the stage, or check placement (that is what screenshots are for).
#pragma once

#include <string>
#include <vector>

namespace knifeline {

/// One fault: the file, the JSON pointer inside it ("" for the whole file)
/// and the reason.
struct ContentFault {
  std::string file;
  std::string pointer;
  std::string reason;
  std::string Line() const;
};

/// The faults of one template file (a path on disk); `isStage` is set when
/// the template is a stage.
std::vector<ContentFault> ValidateTemplateFile(const std::string& file, bool* isStage = nullptr);

/// Runs `validate [FILE...]` (the words after "validate"): 0 with a one-line
/// summary when nothing is wrong, 1 after listing the faults, 2 for a file
/// that cannot be read.
int RunValidate(const std::vector<std::string>& args);

}  // namespace knifeline
