// Program runs for tests.
#include "support/ToolRuns.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace oracle::test {

std::string UnderFilePermissions()
{
    // As root, the command is prefixed with setpriv, which drops dac_override and dac_read_search
    // from both the inheritable and bounding sets. Any other user gets an empty prefix.
    return ::geteuid() == 0 ? "setpriv --inh-caps=-dac_override,-dac_read_search "
                              "--bounding-set=-dac_override,-dac_read_search -- "
                            : "";
}

void LinkedSchemaFolder(const std::string& folder, const std::string& without)
{
    const char* src = std::getenv("KAVRO_SOURCE_DIR");
    // Without KAVRO_SOURCE_DIR, schema/ is looked up under the current directory.
    const std::filesystem::path schema = std::filesystem::path(src != nullptr ? src : ".") / "schema";
    std::filesystem::remove_all(folder);
    // The target folder and its demo/ subfolder are made up front, where the links land.
    std::filesystem::create_directories(std::filesystem::path(folder) / "demo");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(schema)) {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), schema);
        // `without` is compared with the path relative to schema/, so a file in demo/ is left out
        // as "demo/name". Directories themselves are not linked.
        if (entry.is_regular_file() && relative.string() != without) {
            std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder) / relative);
        }
    }
}

}  // namespace oracle::test
