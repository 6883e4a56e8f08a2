#pragma once

#include "platform/core/AssetSource.h"

namespace engine::fs {

/// Assets read from a folder on disk (the desktop game's `assets/`).
class AssetFolder final : public AssetSource {
public:
    explicit AssetFolder(std::filesystem::path root) : m_root(std::move(root)) {}

    bool exists(std::string_view relative) const override;
    std::optional<std::string> read(std::string_view relative) const override;
    std::string describe(std::string_view relative) const override;
    const std::filesystem::path& root() const override { return m_root; }

private:
    std::filesystem::path m_root;
};

}  // namespace engine::fs
