// The loading scene (build index 0): the splash with the game's title and
// the progress bar, the consent panel (hidden until the ad service asks for
// it), the ad manager and the social-network start-up, both of which stay
// for the whole run of the application.
// Built in code; the service settings come from their data file.
#pragma once

namespace platform {
class Scene;
}

void BuildLoadingScene(platform::Scene& scene);
