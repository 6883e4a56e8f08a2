#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Designer data that cannot be loaded: the message names the file, the object path and the field.
/// Thrown only while loading (scenes, templates, assets, scripts), never across a frame.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
