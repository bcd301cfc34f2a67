# SDL2_mixer: sound output (SDL2 itself comes from sdl2.cmake).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
