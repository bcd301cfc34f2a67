# The browser build (Emscripten): the libraries that scripts/web_deps.sh built from Debian's source
# packages, and the compatibility headers of the web toolchain.
set(CURBSIDE_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web libraries")
if(NOT EXISTS "${CURBSIDE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${CURBSIDE_WEB_DEPS}: run scripts/web_deps.sh")
endif()
add_library(curbside_web_deps INTERFACE)
target_include_directories(curbside_web_deps SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/cmake/web/include"
  "${CURBSIDE_WEB_DEPS}/include" "${CURBSIDE_WEB_DEPS}/include/SDL2")
target_link_libraries(curbside_web_deps INTERFACE "${CURBSIDE_WEB_DEPS}/lib/libSDL2_mixer.a"
  "${CURBSIDE_WEB_DEPS}/lib/libSDL2.a" "${CURBSIDE_WEB_DEPS}/lib/libbox2d.a")
target_compile_definitions(curbside_web_deps INTERFACE CURBSIDE_WEB=1)
# clang 14 warns at every co_await through <experimental/coroutine>; the store's and writer's classes
# keep SQLite and thread fields that the browser's backends leave unused.
target_compile_options(curbside_web_deps INTERFACE -Wno-deprecated-experimental-coroutine -Wno-unused-private-field)
