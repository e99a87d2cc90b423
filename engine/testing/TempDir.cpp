/*
 * Creates a uniquely named folder and deletes its tree on destruction, ignoring errors.
 */
#include "engine/testing/TempDir.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace engine::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restores owner rights first, since a folder made read-only by a test would block removal of
    // its entries.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine::testing
