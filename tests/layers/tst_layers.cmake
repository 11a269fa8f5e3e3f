# The layer check of cmake/KucunLayers.cmake: the source tree as it is
# passes; the same tree with one include against the order fails and names
# the line; a table of small trees shows which uses are allowed.
# Run by CTest: cmake -DKUCUN_SOURCE_DIR=… -DWORK=… -P tst_layers.cmake
cmake_minimum_required(VERSION 3.22)
set(check ${KUCUN_SOURCE_DIR}/cmake/KucunLayers.cmake)

function(run_check tree expect_ok expect_text what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DKUCUN_SOURCE_DIR=${tree} -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: refused, but should pass:\n${err}")
  endif()
  if(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "${what}: passed, but should be refused")
  endif()
  if(expect_text)
    string(FIND "${err}" "${expect_text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${what}: the message does not name \"${expect_text}\":\n${err}")
    endif()
  endif()
  message(STATUS "ok: ${what}")
endfunction()

# The real tree.
run_check(${KUCUN_SOURCE_DIR} TRUE "" "the source tree")

# The real tree with foundation including a stock header.
file(REMOVE_RECURSE ${WORK}/copy)
file(COPY ${KUCUN_SOURCE_DIR}/src DESTINATION ${WORK}/copy)
file(APPEND ${WORK}/copy/src/foundation/money.h "#include \"stock/stockview.h\"\n")
run_check(${WORK}/copy FALSE "src/foundation/money.h: #include \"stock/stockview.h\"" "foundation including stock")

# Small trees: the file, its include, whether it is allowed.
set(cases
    "foundation/a.h|documents/posting.h|FALSE"
    "printing/a.cpp|masterdata/products.h|FALSE"
    "masterdata/ui/a.cpp|printing/ui/b.h|FALSE"
    "screens/ui/a.cpp|masterdata/ui/b.h|FALSE"
    "foundation/ui/a.cpp|screens/ui/b.h|FALSE"
    "documents/a.cpp|documents/ui/b.h|FALSE"
    "reports/a.cpp|foundation/ui/b.h|FALSE"
    "shell/ui/a.cpp|app/allscreens.h|FALSE"
    "stock/ui/a.cpp|reports/ui/b.h|TRUE"
    "accountsets/a.cpp|documents/stockjournal.h|TRUE"
    "shell/ui/a.cpp|accountsets/ui/b.h|TRUE"
    "documents/ui/a.cpp|masterdata/ui/b.h|TRUE"
    "masterdata/ui/a.cpp|screens/ui/b.h|TRUE"
    "printing/ui/a.cpp|screens/ui/b.h|TRUE"
    "app/cli/a.cpp|stock/b.h|TRUE"
    "foundation/a.cpp|kainjow/mustache.hpp|TRUE")
set(n 0)
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  list(GET parts 2 ok)
  math(EXPR n "${n} + 1")
  set(tree ${WORK}/case${n})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/src/${file} "#pragma once\n#include \"${header}\"\n")
  if(ok)
    run_check(${tree} TRUE "" "${file} including ${header}")
  else()
    run_check(${tree} FALSE "src/${file}: #include \"${header}\"" "${file} including ${header}")
  endif()
endforeach()

# docs/ARCHITECTURE.md lists the same layers in the same order ("1. `foundation` — …").
include(${check})
file(STRINGS ${KUCUN_SOURCE_DIR}/docs/ARCHITECTURE.md doc_lines REGEX "^[0-9]+\\. `[a-z]+`")
set(doc_layers "")
foreach(line ${doc_lines})
  string(REGEX REPLACE " — .*" "" line "${line}")
  string(REGEX REPLACE "^[0-9]+\\. " "" line "${line}")
  string(REGEX REPLACE "[`,]" "" line "${line}")
  string(STRIP "${line}" line)
  list(APPEND doc_layers "${line}")
endforeach()
if(NOT doc_layers STREQUAL KUCUN_LAYERS)
  message(FATAL_ERROR "docs/ARCHITECTURE.md lists the layers as\n  ${doc_layers}\nbut cmake/KucunLayers.cmake has\n  ${KUCUN_LAYERS}")
endif()
message(STATUS "ok: docs/ARCHITECTURE.md lists the layers in order")
