# The layers of the libraries under src/, lowest first. A library may link
# and include its own folder and the layers below it, never one above it;
# folders named on one line are neighbours and use neither of each other.
# Logic sources (outside ui/ folders) include no screen header at all.
#
# Included by the top CMakeLists.txt, it checks every library's links
# (kucun_check_layer_links) and every source's includes at configure time.
# Run as a script (cmake -DKUCUN_SOURCE_DIR=<tree> -P KucunLayers.cmake) it
# checks the includes of <tree>/src alone; tests/layers uses that.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.22)
endif()
set(KUCUN_LAYERS
    "foundation"
    "screens"
    "printing masterdata"
    "documents"
    "reports"
    "stock"
    "accountsets"
    "shell"
    "app")

# Layer number of a folder under src/ (-1 when it is not a layer).
function(kucun_layer_of folder out)
  set(rank 0)
  foreach(line ${KUCUN_LAYERS})
    string(REPLACE " " ";" names "${line}")
    if(folder IN_LIST names)
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# Error text when folder `user` may not use folder `used`, else empty.
function(kucun_layer_fault user used out)
  set(${out} "" PARENT_SCOPE)
  if(user STREQUAL used)
    return()
  endif()
  kucun_layer_of(${user} a)
  kucun_layer_of(${used} b)
  if(b LESS 0)
    return()
  endif()
  if(a LESS 0)
    set(${out} "${user} is not in the layer order" PARENT_SCOPE)
  elseif(b GREATER_EQUAL a)
    set(${out} "${user} may not use ${used}, which is not below it" PARENT_SCOPE)
  endif()
endfunction()

# Checks the #include "folder/…" lines of every source under src/.
function(kucun_check_layer_includes src_dir)
  set(faults "")
  file(GLOB_RECURSE files RELATIVE ${src_dir} ${src_dir}/*.cpp ${src_dir}/*.h)
  foreach(f ${files})
    string(REGEX MATCH "^[a-z_]+" own "${f}")
    set(logic TRUE)
    if(f MATCHES "/ui/")
      set(logic FALSE)
    endif()
    file(STRINGS ${src_dir}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX MATCH "^[a-z_]+" used "${header}")
      kucun_layer_fault(${own} ${used} fault)
      if(NOT fault AND logic AND NOT own STREQUAL "app" AND header MATCHES "/ui/")
        set(fault "logic sources include no screen header")
      endif()
      if(fault)
        string(APPEND faults "\n  src/${f}: #include \"${header}\": ${fault}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Includes against the layer order (cmake/KucunLayers.cmake):${faults}")
  endif()
endfunction()

# Checks what each library target links: kucun_<folder> and kucun_<folder>_ui
# only from its own folder or the layers below.
function(kucun_check_layer_links)
  set(faults "")
  foreach(t ${ARGN})
    string(REGEX REPLACE "^kucun_([a-z]+).*" "\\1" own "${t}")
    get_target_property(libs ${t} LINK_LIBRARIES)
    foreach(l ${libs})
      if(l MATCHES "^kucun_([a-z]+)(_ui)?$")
        kucun_layer_fault(${own} ${CMAKE_MATCH_1} fault)
        if(fault)
          string(APPEND faults "\n  ${t} links ${l}: ${fault}")
        endif()
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Links against the layer order (cmake/KucunLayers.cmake):${faults}")
  endif()
endfunction()

# Both checks over every kucun_<folder> and kucun_<folder>_ui library.
function(kucun_check_layers src_dir)
  kucun_check_layer_includes(${src_dir})
  set(targets "")
  foreach(line ${KUCUN_LAYERS})
    string(REPLACE " " ";" names "${line}")
    foreach(name ${names})
      foreach(t kucun_${name} kucun_${name}_ui)
        if(TARGET ${t})
          list(APPEND targets ${t})
        endif()
      endforeach()
    endforeach()
  endforeach()
  kucun_check_layer_links(${targets})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND KUCUN_SOURCE_DIR)
  kucun_check_layer_includes(${KUCUN_SOURCE_DIR}/src)
endif()
