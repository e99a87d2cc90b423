/*
 * Shows the version label and counts builds; Refresh reads the number from the preferences, not
 * from numberBuild, so SetVersionApp must store it first.
 */
#include "app/CurrentVersionHandler.hpp"

#include "engine/store/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"

namespace app {

using engine::PlayerPrefs;

void CurrentVersionHandler::Start() {
    Refresh();
}

void CurrentVersionHandler::Refresh() {
    if (versionLabel)
        versionLabel->text =
            "v. " + version + ".0." + std::to_string(PlayerPrefs::GetInt(kNumberBuildKey, 0));
}

void CurrentVersionHandler::SetVersionApp(const std::string& text) {
    // Compares before `version` is overwritten below: with 4 stored, the same version gives 5 and
    // a different one gives 0.
    numberBuild = text == version ? PlayerPrefs::GetInt(kNumberBuildKey, 0) + 1 : 0;
    PlayerPrefs::SetInt(kNumberBuildKey, numberBuild);
    version = text;
    Refresh();
}

}  // namespace app
