find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Xlib, which SDL's X11 video driver uses, to tell whether a window manager runs.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
