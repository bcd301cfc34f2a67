# Writes a CTest file with one test per GoogleTest suite of a test program (`--gtest_filter=Suite.*`):
# under AddressSanitizer every process costs about 0.3 s and 290 MB, so one process per case would
# spend most of the run starting up. Suites named in SERIAL get the label "timing" and run alone.
# usage: cmake -DTEST_EXE=<program> -DOUT=<file.cmake> -DSERIAL="A;B" -DTIMEOUT=<s> [-DWORKDIR=<dir>]
#        [-DENV=NAME=value] -P GTestSuites.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${TEST_EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} --gtest_list_tests failed: ${status}")
endif()
# Suite lines start in the first column and end with a dot ("Suite." or "Prefix/Suite/0."); case
# lines are indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\." found "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS found)
  string(STRIP "${line}" line)
  string(REGEX REPLACE "\\.$" "" suite "${line}")
  string(APPEND script "add_test([=[${suite}]=] [=[${TEST_EXE}]=] [=[--gtest_filter=${suite}.*]=])\n")
  string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT})\n")
  if(WORKDIR)
    string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKDIR}]=])\n")
  endif()
  if(ENV)
    string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES ENVIRONMENT [=[${ENV}]=])\n")
  endif()
  string(REGEX REPLACE "/.*" "" base "${suite}")
  if(base IN_LIST SERIAL OR suite IN_LIST SERIAL)
    string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES LABELS timing RUN_SERIAL TRUE)\n")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} lists no test suite")
endif()
file(WRITE "${OUT}" "${script}")
