# Fails on an include of a folder a module may not use.
#   cmake -DGRAPH=<build>/module-graph.cmake -DROOT=<source dir> -P CheckModuleIncludes.cmake
# GRAPH sets MODULES and USES_<module> (written by marchline_write_module_graph). A file of
# module M may include headers of M, of platform/ and of the folders in USES_M; an include
# without a folder is taken as M's own, and a <...> include counts only when it names a
# module or app/. Every offending include is listed, then it fails.
cmake_minimum_required(VERSION 3.25)
if(NOT GRAPH OR NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DGRAPH=module-graph.cmake -DROOT=source-dir -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
include(${GRAPH})

set(faults 0)
foreach(module ${MODULES})
  set(allowed ${module} platform ${USES_${module}})
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${module}/*.h ${ROOT}/${module}/*.cpp)
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" folder "${header}")
      # <...> names library headers too: only a module's or the front ends' folder counts there.
      if(line MATCHES "include[ \t]*<" AND NOT folder IN_LIST MODULES AND NOT folder STREQUAL "app")
        continue()
      endif()
      if(NOT folder IN_LIST allowed)
        list(JOIN USES_${module} " " uses)
        message(SEND_ERROR "${file}: includes \"${header}\"; ${module}/ may use platform/ and: ${uses}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) of folders a module may not use; "
                      "name the folder in its marchline_module call (no cycles) or move the code")
endif()
list(LENGTH MODULES count)
message(STATUS "module includes: ${count} modules, every include allowed")
