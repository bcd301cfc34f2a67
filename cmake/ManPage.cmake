# Writes the man page: runs the built game with --man and gzips what it prints.
# usage: cmake -DAPP=<curbside> -DOUT=<curbside.6.gz> -P ManPage.cmake
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
string(REGEX REPLACE "\\.gz$" "" roff "${OUT}")
execute_process(COMMAND "${APP}" --man OUTPUT_FILE "${roff}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${APP} --man failed: ${status}")
endif()
# -n leaves the name and time out of the archive, so the same page gives the same bytes.
execute_process(COMMAND gzip -9nf "${roff}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed: ${status}")
endif()
