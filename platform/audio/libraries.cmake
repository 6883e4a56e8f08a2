# Audio: OpenAL Soft for mixing (device or loopback), stb_vorbis (inside libstb) for Ogg clips.
pkg_check_modules(VELSTRAND_AUDIO_OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VELSTRAND_AUDIO_STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(${layer_target} PUBLIC PkgConfig::VELSTRAND_AUDIO_OPENAL PkgConfig::VELSTRAND_AUDIO_STB)
