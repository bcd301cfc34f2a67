# Project-wide compile options, applied to our own targets through curbside_options.
add_library(curbside_options INTERFACE)
target_compile_options(curbside_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wno-missing-field-initializers)
if(CURBSIDE_WERROR)
  target_compile_options(curbside_options INTERFACE -Werror)
endif()
if(CURBSIDE_SANITIZE)
  target_compile_options(curbside_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(curbside_options INTERFACE -fsanitize=address,undefined)
endif()
if(CURBSIDE_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets link the fuzzer's main themselves.
  target_compile_options(curbside_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(curbside_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(curbside_options INTERFACE CURBSIDE_VERSION="${PROJECT_VERSION}")

# Adds every .cpp under the given folders (relative to the source root) to a target.
function(curbside_glob_sources target)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    target_sources(${target} PRIVATE ${found})
  endforeach()
endfunction()
