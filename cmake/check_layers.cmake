cmake_minimum_required(VERSION 3.25)
# Fails when an include points up: a lower layer naming a higher one. Run as
#   cmake -DSRC=<the src folder> -P check_layers.cmake
# Every upward include is printed as "<file>:<line>: <layer> includes <layer> (<header>)".

# Between the libraries under src/: "<folder>=<regex of the include paths it may not name>".
set(library_rules
  "engine=(kodo|game|npbot|api)/"
  "kodo=(game|npbot|api)/"
  "npbot=game/"
  "api=(game|npbot)/")

# Inside src/game, lowest first: a folder includes only itself and the folders before it. The files
# directly in src/game (the installer) come above every folder. See src/game/README.md.
set(game_order datas widgets theme input camera character player managers level stage booster bot flow gui)

get_filename_component(src_root "${SRC}" ABSOLUTE)
get_filename_component(report_root "${src_root}" DIRECTORY)
set(include_regex "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
set(problems "")

# "<file>:<line>" of the first line of `file` that holds `text`.
function(where file text out)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  set(line 1)
  if(at GREATER 0)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR line "${count} + 1")
  endif()
  file(RELATIVE_PATH shown "${report_root}" "${file}")
  set(${out} "${shown}:${line}" PARENT_SCOPE)
endfunction()

# The include lines of `file` as "<line text>" entries, and the paths they name.
macro(read_includes file)
  file(STRINGS "${file}" include_lines REGEX "${include_regex}")
endmacro()

foreach(rule ${library_rules})
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 forbidden)
  file(GLOB_RECURSE files "${src_root}/${layer}/*.h" "${src_root}/${layer}/*.cpp")
  foreach(f ${files})
    read_includes("${f}")
    foreach(text ${include_lines})
      if(text MATCHES "${include_regex}")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "^(${forbidden})")
          string(REGEX REPLACE "/.*" "" named "${header}")
          where("${f}" "${text}" at)
          list(APPEND problems "${at}: ${layer} includes ${named} (${header})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# The rank of the game folder holding `relative` (a path under src/game); the root files rank above
# every folder. An unknown folder is reported once and ranks as the root.
list(LENGTH game_order top_rank)
set(unknown_folders "")
function(game_rank relative rank_out name_out)
  if(NOT relative MATCHES "/")
    set(${rank_out} ${top_rank} PARENT_SCOPE)
    set(${name_out} "src/game" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  list(FIND game_order "${folder}" rank)
  if(rank LESS 0)
    list(APPEND unknown_folders "${folder}")
    set(unknown_folders "${unknown_folders}" PARENT_SCOPE)
    set(rank ${top_rank})
  endif()
  set(${rank_out} ${rank} PARENT_SCOPE)
  set(${name_out} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE game_files "${src_root}/game/*.h" "${src_root}/game/*.cpp")
foreach(f ${game_files})
  file(RELATIVE_PATH relative "${src_root}/game" "${f}")
  game_rank("${relative}" from_rank from_name)
  get_filename_component(dir "${f}" DIRECTORY)
  read_includes("${f}")
  foreach(text ${include_lines})
    if(NOT text MATCHES "${include_regex}")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    # A path from an include root, or one relative to the file ("../gui/x.h" counts as well).
    if(header MATCHES "^game/")
      string(REGEX REPLACE "^game/" "" target "${header}")
    elseif(header MATCHES "^(engine|kodo|npbot|api)/" OR NOT EXISTS "${dir}/${header}")
      continue()
    else()
      get_filename_component(resolved "${dir}/${header}" ABSOLUTE)
      file(RELATIVE_PATH target "${src_root}/game" "${resolved}")
      if(target MATCHES "^\\.\\./")
        continue()
      endif()
    endif()
    game_rank("${target}" to_rank to_name)
    if(to_rank GREATER from_rank)
      where("${f}" "${text}" at)
      list(APPEND problems "${at}: ${from_name} includes ${to_name} (${header})")
    endif()
  endforeach()
endforeach()

# Bullet and GL belong to the engine, and so do its detail/ headers: nothing above it names them.
set(engine_only_regex "^(bt[A-Z]|Bullet|LinearMath/|bullet/|GLES|GL/|SDL_opengl|SDL2/SDL_opengl|engine/.*/detail/)")
file(GLOB_RECURSE above_engine
  "${src_root}/kodo/*.h" "${src_root}/kodo/*.cpp" "${src_root}/game/*.h" "${src_root}/game/*.cpp"
  "${src_root}/npbot/*.h" "${src_root}/npbot/*.cpp" "${src_root}/api/*.h" "${src_root}/api/*.cpp"
  "${report_root}/app/*.h" "${report_root}/app/*.cpp" "${report_root}/bench/*.h" "${report_root}/bench/*.cpp"
  "${report_root}/fuzz/*.h" "${report_root}/fuzz/*.cpp")
foreach(f ${above_engine})
  read_includes("${f}")
  foreach(text ${include_lines})
    if(text MATCHES "${include_regex}")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "${engine_only_regex}")
        where("${f}" "${text}" at)
        list(APPEND problems "${at}: includes ${header}, which only the engine may name")
      endif()
    endif()
  endforeach()
endforeach()

if(unknown_folders)
  list(REMOVE_DUPLICATES unknown_folders)
  foreach(folder ${unknown_folders})
    list(APPEND problems "src/game/${folder}: not in the order of src/game (game_order in cmake/check_layers.cmake)")
  endforeach()
endif()

if(problems)
  # One line each, unwrapped, so that editors can jump to them.
  foreach(problem ${problems})
    message(NOTICE "${problem}")
  endforeach()
  list(LENGTH problems count)
  string(REPLACE ";" " <- " order "${game_order}")
  message(FATAL_ERROR "${count} include(s) point up; includes must point down (src/game: ${order})")
endif()
