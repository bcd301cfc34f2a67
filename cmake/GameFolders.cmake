# The game: one static library per game folder, curbside_<folder>, linking the engine and the game
# folders it includes, as docs/folder-edges.txt lists them (the folder_graph test holds that list to
# the include lines and the layers). The bot and developer views (bot/) sit on top as curbside_bot;
# curbside_game is all of it, for the front ends, tools, tests, benchmarks and fuzz targets.
set(game_edges_file "${PROJECT_SOURCE_DIR}/docs/folder-edges.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${game_edges_file}")
file(STRINGS "${game_edges_file}" game_layer_lines REGEX "^layer ")
file(STRINGS "${game_edges_file}" game_edge_lines REGEX "^[a-z]+ +-> +[a-z]+")
set(game_folders)
foreach(line IN LISTS game_layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX MATCHALL "[a-z]+" names "${line}")
  list(REMOVE_AT names 0)
  list(APPEND game_folders ${names})
endforeach()
foreach(folder IN LISTS game_folders)
  add_library(curbside_${folder} STATIC)
  curbside_glob_sources(curbside_${folder} ${folder})
  target_include_directories(curbside_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(curbside_${folder} PUBLIC curbside_engine)
endforeach()
foreach(line IN LISTS game_edge_lines)
  string(REGEX MATCH "^([a-z]+) +-> +([a-z]+)" edge "${line}")
  target_link_libraries(curbside_${CMAKE_MATCH_1} PUBLIC curbside_${CMAKE_MATCH_2})
endforeach()

add_library(curbside_bot STATIC)
curbside_glob_sources(curbside_bot bot)
target_link_libraries(curbside_bot PUBLIC curbside_core)
add_library(curbside_game INTERFACE)
target_link_libraries(curbside_game INTERFACE curbside_bot)

# A call up the layers links in the full game all the same (its caller's library comes first), so
# each folder is also linked alone: all of its objects, with only the libraries it lists, into an
# executable that does nothing. A call into a folder it does not list is an undefined reference.
function(curbside_game_link_checks)
  set(stub "${CMAKE_BINARY_DIR}/game_link_check.cpp")
  file(WRITE "${stub}" "int main() { return 0; }\n")
  foreach(folder IN LISTS game_folders)
    add_executable(curbside_link_check_${folder} "${stub}")
    target_link_libraries(curbside_link_check_${folder} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,curbside_${folder}>")
  endforeach()
endfunction()
