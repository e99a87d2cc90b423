#pragma once
// CurrentVersionHandler: the version label of the main screen,
// "v. " + version + ".0." + build number. The build number is kept in the
// preference "numberBuildAlias" (0 when absent). SetVersionApp, run when a
// build is prepared, counts builds of the same version up and starts again
// at 0 for a new version.
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class Text;
}

namespace app {

class CurrentVersionHandler : public engine::Component {
public:
    static constexpr const char* kNumberBuildKey = "numberBuildAlias";

    engine::Text* versionLabel = nullptr;  // scene data
    std::string version;                   // scene data
    int numberBuild = 0;

    void SetVersionApp(const std::string& text);

    void Start() override;

private:
    void Refresh();
};

}  // namespace app
