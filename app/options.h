// Command line of the knifeline executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace knifeline {

struct Options {
  bool headless = false;
  bool help = false;
  std::string command;  ///< "" to play, or a tool such as "prefs"
  std::string dataDir;  ///< empty: the default data folder
  std::optional<std::uint64_t> seed;
  std::optional<float> seconds;
  std::optional<std::int64_t> frames;
  std::string script;
  std::string ads = "fill";
  std::string screenshot;
  std::optional<float> screenshotAt;  ///< unset: once the start screen is fully shown
  std::string logFile;
  std::string scene;  ///< start in this scene instead of the first one
  bool autoplay = false;  ///< the bot plays
  std::optional<int> stages;  ///< with autoplay: stop after this many stages
  std::string stage;  ///< play this stage template at every start ("": the catalogue's choice)
  bool debug = false;  ///< show the designers' panel on the start menu
};

/// Parses argv; on a bad command line returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The --help text.
std::string HelpText();

}  // namespace knifeline
