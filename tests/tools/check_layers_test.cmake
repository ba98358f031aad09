# The layer check on two small trees: one with an include up in each way the check knows, which must
# fail naming each file, line and both layers; one whose includes all point down, which must pass.
# Run with -DCHECK=<cmake/check_layers.cmake> -DFIXTURES=<tests/fixtures/layers>.
cmake_minimum_required(VERSION 3.25)

function(run_check tree result_out output_out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${FIXTURES}/${tree}/src -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result_out} ${result} PARENT_SCOPE)
  set(${output_out} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")

run_check(upward result output)
set(upward_report "${output}")
if(result EQUAL 0)
  list(APPEND failures "the tree with upward includes passed the check")
endif()
foreach(expected
    "src/game/level/trap.h:3: level includes gui (game/gui/screen.h)"
    "src/game/stage/gate.cpp:1: stage includes gui (../gui/screen.h)"
    "src/game/extras: not in the order of src/game"
    "src/kodo/helper.h:4: kodo includes game (game/datas/record.h)"
    "bench/bench_step.cpp:2: includes btBulletDynamicsCommon.h, which only the engine may name"
    "5 include(s) point up")
  string(FIND "${output}" "${expected}" at)
  if(at LESS 0)
    list(APPEND failures "no \"${expected}\" in the report")
  endif()
endforeach()
string(FIND "${output}" "trap.h:2" at)
if(at GREATER_EQUAL 0)
  list(APPEND failures "a downward include was reported")
endif()

run_check(clean result output)
if(NOT result EQUAL 0)
  list(APPEND failures "the tree whose includes point down failed:\n${output}")
endif()

if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}\n--- report on the upward tree ---\n${upward_report}")
endif()
