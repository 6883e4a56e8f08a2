/*
 * Chooses the asset reader by what stands at the root path: a folder is read directly, a file is
 * opened as a package, whose constructor can throw LoadError itself, and anything else throws
 * here.
 */
#include "platform/core/AssetSource.h"

#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"
#include "platform/fs/AssetFolder.h"
#include "platform/fs/AssetPackage.h"

namespace engine {

std::unique_ptr<AssetSource> AssetSource::open(const std::filesystem::path& root) {
    std::error_code ec;
    // With an error_code this test returns false instead of throwing, so a missing path goes on to
    // the error below.
    if (std::filesystem::is_directory(root, ec)) return std::make_unique<fs::AssetFolder>(root);
    if (Paths::isFile(root)) return std::make_unique<fs::AssetPackage>(root);
    throw LoadError(root.string() +
                    ": no assets folder or package here; pass --assets a folder or an app package (.zip, .apk)");
}

}  // namespace engine
