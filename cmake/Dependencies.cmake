# The Debian packages that provide these are listed in tools/packages.txt.
find_package(Threads REQUIRED)
find_package(Boost REQUIRED COMPONENTS context)
find_package(PkgConfig REQUIRED)

pkg_check_modules(Libraries REQUIRED IMPORTED_TARGET sdl2 glew bullet openal ogg vorbis assimp zlib libenet)
# Only the network code uses it, and links it itself.
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)

find_library(ANGELSCRIPT_LIBRARY angelscript REQUIRED)
find_library(ANGELSCRIPT_ADDON_LIBRARY angelscript-addon REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)

add_library(zorvik_dependencies INTERFACE)
target_compile_definitions(zorvik_dependencies INTERFACE AS_USE_NAMESPACE)
target_link_libraries(zorvik_dependencies INTERFACE
    ${ANGELSCRIPT_ADDON_LIBRARY}
    ${ANGELSCRIPT_LIBRARY}
    ${FREEIMAGE_LIBRARY}
    Boost::context
    PkgConfig::Libraries
    Threads::Threads
)
