#pragma once
// GameScenes: registers the scenes of every game folder built into this
// program (each behind its CASINO_HAS_<FOLDER> definition, set by
// cli/CMakeLists.txt when the folder's target exists) and returns the entry
// of the folder that owns the start-up: the start scene and the persistent
// root. With no game folder the entry is empty and the program opens "Demo".
#include "cli/LaunchSettings.hpp"

namespace cli {

GameEntry RegisterGameScenes(const LaunchSettings& settings);

}  // namespace cli
