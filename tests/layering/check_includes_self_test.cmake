# Plants includes in a small tree under WORK and runs check_includes.cmake on it: each planted fault must be
# named with its file, include and reason, the allowed includes must pass unnamed, and the run must fail.
# Run: cmake -DWORK=<empty folder> -P check_includes_self_test.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT WORK)
  message(FATAL_ERROR "check_includes_self_test: set WORK to a folder it may empty")
endif()
file(REMOVE_RECURSE "${WORK}")

# file | the include it holds | refused (the reason's words) or "allowed"
set(cases
  "engine/scene/node.cpp|engine/app/director.h|only engine/app, engine/testing and engine/engine.h include engine/app"
  "engine/base/ref.cpp|world/coin.h|the engine includes nothing of the game"
  "engine/ui/widget.cpp|engine/render/png_writer.h|the edge engine/ui -> engine/render is not in the allowed-edges table"
  "src/common/tools.cpp|app/game_scene.h|the edge src/common -> src/app is not in the allowed-edges table"
  "host/main.cpp|engine/testing/test_support.h|the edge host -> engine/testing is not in the allowed-edges table"
  "engine/scene/sprite.cpp|engine/base/log.h|allowed"
  "engine/testing/test_support.cpp|engine/app/director.h|allowed"
  "src/world/coin.cpp|coin.h|allowed"
  "src/world/bullets/bullet.cpp|app/game_scene.h|allowed"
  "src/app/game_scene.cpp|engine/scene/node.h|allowed"
  "tools/pack_data/pack_data.cpp|common/tools.h|allowed"
  "engine/network/http_client.cpp|curl/curl.h|allowed")

# The included files: those of the tree the cases name (a system header is left out, as in the repository).
foreach(path engine/app/director.h src/world/coin.h engine/render/png_writer.h src/app/game_scene.h
             engine/testing/test_support.h engine/base/log.h engine/scene/node.h src/common/tools.h)
  file(WRITE "${WORK}/${path}" "#pragma once\n")
endforeach()

set(refused 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 include)
  file(APPEND "${WORK}/${file}" "#include \"${include}\"\n")
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${WORK}" -P "${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(faults "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 include)
  list(GET fields 2 expected)
  string(FIND "${output}" "${file}: #include \"${include}\"" at)
  if(expected STREQUAL "allowed")
    if(NOT at EQUAL -1)
      string(APPEND faults "refused an allowed include: ${file} -> ${include}\n")
    endif()
  else()
    math(EXPR refused "${refused} + 1")
    string(FIND "${output}" "${file}: #include \"${include}\": ${expected}" named)
    if(named EQUAL -1)
      string(APPEND faults "did not name ${file} -> ${include} as: ${expected}\n")
    endif()
  endif()
endforeach()
if(result EQUAL 0)
  string(APPEND faults "exited 0 on a tree with ${refused} faults\n")
endif()

if(faults)
  message(FATAL_ERROR "check_includes_self_test:\n${faults}the guard said:\n${output}")
endif()
message("check_includes_self_test: ${refused} planted faults named, the allowed includes passed")
