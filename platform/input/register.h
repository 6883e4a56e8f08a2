#pragma once

namespace engine::input {

/// Registers the input folder's components.
void registerInput();

}  // namespace engine::input
