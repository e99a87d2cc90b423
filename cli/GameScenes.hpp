#pragma once
// GameScenes: registers the scenes of every game folder built into this
// program (each behind its CASINO_HAS_<FOLDER> definition, set by
// cli/CMakeLists.txt when the folder's target exists), handing each the plain
// values it reads. The folder that owns the start-up sets the scene
// registry's entry (engine::SceneManager::GetEntry); with no game folder it
// stays empty and the program opens "Demo".
#include "cli/LaunchSettings.hpp"

namespace cli {

void RegisterGameScenes(const LaunchSettings& settings);

}  // namespace cli
