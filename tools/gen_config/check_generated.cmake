# The generated-content check: runs every content generator into an empty folder and fails when what they
# write differs from the checked-in file, or when a checked-in file carries a generator's banner but no
# generator writes it any more.
#   cmake -DPYTHON=<python3> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P check_generated.cmake

cmake_minimum_required(VERSION 3.20)

foreach(variable PYTHON SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_generated.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

file(GLOB generators "${SOURCE_DIR}/tools/gen_config/gen_*.py")
foreach(generator ${generators})
  execute_process(COMMAND "${PYTHON}" "${generator}" "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${generator} failed (${result}):\n${errors}")
  endif()
endforeach()

set(problems "")
file(GLOB_RECURSE written RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
foreach(path ${written})
  if(NOT EXISTS "${SOURCE_DIR}/${path}")
    string(APPEND problems "  not checked in: ${path}\n")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/${path}" "${SOURCE_DIR}/${path}"
    RESULT_VARIABLE different OUTPUT_QUIET ERROR_QUIET)
  if(different)
    string(APPEND problems "  differs from its generator's output: ${path}\n")
  endif()
endforeach()

file(GLOB_RECURSE checked_in RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/Resources/*" "${SOURCE_DIR}/tools/pictures/*")
foreach(path ${checked_in})
  file(STRINGS "${SOURCE_DIR}/${path}" banner LIMIT_INPUT 512 REGEX "Written by tools/gen_config/")
  if(banner AND NOT path IN_LIST written)
    string(APPEND problems "  carries a generator's banner but no generator writes it: ${path}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "Generated content is out of date (run tools/gen_config/gen_*.py and commit the result):\n"
                      "${problems}")
endif()
list(LENGTH written count)
message(STATUS "${count} generated files match their checked-in copies")
