# Reads every #include "..." of the C++ sources under engine/, src/, host/ and tools/ and fails on an edge
# between two folders that the tables below do not allow. Run: cmake [-DROOT=<tree>] -P check_includes.cmake
#
# A folder ("unit") is an engine facility (engine/scene), the engine's umbrella header (engine/engine.h), a
# game folder (src/world, its sub-folders included), the host, or one tool (tools/make_save). An include is
# looked up as the compiler does: next to the including file, then from the repository root, then from src/.
# An include found nowhere in the tree is a system or library header and is not an edge.

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
endif()

# ---- the engine: facility -> the facilities it may include (besides itself)
set(engine_edges
  "engine/base      :"
  "engine/jni       :"
  "engine/platform  : engine/base"
  "engine/scheduler : engine/base"
  "engine/storage   : engine/base"
  "engine/audio     : engine/base engine/platform"
  "engine/network   : engine/base engine/scheduler"
  # The dispatcher walks the scene graph for the draw order of touch listeners.
  "engine/events    : engine/base engine/scene"
  "engine/actions   : engine/base engine/scene"
  "engine/scene     : engine/base engine/platform engine/scheduler engine/actions engine/events"
  "engine/render    : engine/base engine/platform engine/scene"
  "engine/armature  : engine/base engine/platform engine/scene"
  "engine/effects   : engine/base engine/platform engine/scene engine/actions engine/events"
  "engine/ui        : engine/base engine/platform engine/scene engine/events"
  "engine/app       : engine/base engine/platform engine/scheduler engine/actions engine/events engine/scene"
  "engine/app       : engine/armature engine/ui"
  "engine/app       : engine/storage"
  "engine/testing   : engine/base engine/platform engine/events engine/scene engine/app"
  "engine/testing   : engine/audio engine/jni engine/network engine/storage"
  "engine/engine.h  : engine")

# ---- the game: folder -> the folders it may include (besides itself); "engine" is every engine facility
# but engine/testing
set(src_edges
  "src/common   : engine src/data"
  "src/data     : engine src/common"
  # upward: a repeated create is logged through the net manager, the saved-state manager sends its
  # analytics events and reads the angel's top level (see the README's map)
  "src/data     : src/online src/world"
  "src/effects  : engine src/common src/data"
  "src/tutorial : engine src/data"
  # The tutorial watches the battle scene, its things and the windows, and draws with the effects (see the
  # README's map).
  "src/tutorial : src/app src/common src/effects src/online src/panels src/ui src/world"
  "src/online   : engine src/data"
  # the envelope's digest and XOR helpers; the confirm boxes and windows the session and visits open
  "src/online   : src/common src/ui"
  # upward, as the boss folder's windows: the social window and the visited world drive the field, the
  # panels' tools, red dots, prize windows and settings tab
  "src/online   : src/app src/effects src/panels src/tutorial src/world"
  "src/ui       : engine src/common src/data src/effects"
  # upward: the window manager's start-up step sets up the reminder engine first
  "src/ui       : src/panels"
  "src/panels   : engine src/app src/boss src/common src/data src/effects src/online src/tutorial src/ui"
  "src/panels   : src/world"
  # the boss tab is a panel of the function window
  "src/boss     : src/ui"
  "src/boss     : engine src/world"
  # The boss fight drives the field (GameScene and its layers), the windows, the saved state and analytics.
  "src/boss     : src/app src/common src/data src/effects src/online src/ui"
  # the boss tab uses the panels' tools, red dots and prize card
  "src/boss     : src/panels"
  # The battle's things reach the scene that holds them (GameScene and its layers).
  "src/world    : engine src/app src/boss src/common src/data src/effects src/online src/tutorial src/ui"
  "src/app      : engine src/boss src/common src/data src/effects src/online src/tutorial src/ui src/world"
  # The panels' windows join the window tables, and their managers the services table.
  "src/app      : src/panels"
  # ResetGameForTest (game_services) resets the engine through the engine's own test reset.
  "src/app      : engine/testing")

# ---- the programs on top: the host and the tools
set(program_edges
  # the state dump tells the shown windows, the function window's panels and the boss fight
  "host               : engine src/app src/boss src/common src/data src/panels src/ui src/world"
  # the game-server address rule for --server, and the online state in the dump
  "host               : src/online"
  # the tutorial's step, panel, hole and pointers in the dump
  "host               : src/tutorial"
  "tools/gen_pictures : engine"
  "tools/make_save    : engine src/data"
  "tools/pack_data    : src/common")

# ---- reading the tables
foreach(row IN LISTS engine_edges src_edges program_edges)
  string(REGEX MATCH "^([^: ]+) *:(.*)$" matched "${row}")
  if(NOT matched)
    message(FATAL_ERROR "check_includes: a table row is not 'from : to...': ${row}")
  endif()
  set(from "${CMAKE_MATCH_1}")
  separate_arguments(targets UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(APPEND "allowed_${from}" ${targets})
endforeach()

# The unit a repository path belongs to.
function(unit_of path out)
  if(path STREQUAL "engine/engine.h")
    set(unit "engine/engine.h")
  elseif(path MATCHES "^(engine|src|tools)/([^/]+)/")
    set(unit "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
  elseif(path MATCHES "^([^/]+)/")
    set(unit "${CMAKE_MATCH_1}")
  else()
    set(unit "${path}")
  endif()
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

# The repository path an include of the given file names, or empty when the tree has no such file.
function(resolve_include file include out)
  get_filename_component(dir "${file}" DIRECTORY)
  set(found "")
  foreach(base "${ROOT}/${dir}" "${ROOT}" "${ROOT}/src")
    if(EXISTS "${base}/${include}" AND NOT IS_DIRECTORY "${base}/${include}")
      get_filename_component(absolute "${base}/${include}" ABSOLUTE)
      file(RELATIVE_PATH found "${ROOT}" "${absolute}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Why the edge from -> to is refused, or empty when it is allowed. The two layering rules come first and
# hold whatever the tables say.
function(refusal from to out)
  set(why "")
  if(from MATCHES "^engine/" AND to MATCHES "^src/")
    set(why "the engine includes nothing of the game (engine/ -> src/ never)")
  elseif(to STREQUAL "engine/app" AND from MATCHES "^engine/"
         AND NOT from MATCHES "^engine/(app|testing|engine\\.h)$")
    set(why "only engine/app, engine/testing and engine/engine.h include engine/app; read EngineServices")
  else()
    set(allowed ${allowed_${from}})
    if(to MATCHES "^engine/" AND NOT to STREQUAL "engine/testing" AND "engine" IN_LIST allowed)
      list(APPEND allowed "${to}")
    endif()
    if(NOT to IN_LIST allowed)
      set(why "the edge ${from} -> ${to} is not in the allowed-edges table of tests/layering/check_includes.cmake")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

# ---- the check
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/engine/*" "${ROOT}/src/*" "${ROOT}/host/*" "${ROOT}/tools/*")
list(FILTER sources INCLUDE REGEX "\\.(h|hh|hpp|c|cc|cpp|inl)$")
list(SORT sources)
set(failures 0)
set(edges 0)
foreach(file IN LISTS sources)
  unit_of("${file}" from)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" include "${line}")
    resolve_include("${file}" "${include}" target)
    if(NOT target)
      continue()
    endif()
    unit_of("${target}" to)
    if(to STREQUAL from)
      continue()
    endif()
    math(EXPR edges "${edges} + 1")
    refusal("${from}" "${to}" why)
    if(why)
      message("${file}: #include \"${include}\": ${why}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH sources file_count)
if(failures GREATER 0)
  message(FATAL_ERROR "check_includes: ${failures} include(s) break the layering (${file_count} files read)")
endif()
message("check_includes: ${edges} includes between folders in ${file_count} files, all allowed")
