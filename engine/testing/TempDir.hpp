#pragma once
// TempDir: a private folder under the system temp folder for one test,
// removed with everything in it when the TempDir goes.
#include <filesystem>
#include <string_view>

namespace engine::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
