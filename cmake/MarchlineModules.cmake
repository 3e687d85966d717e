# Game folders as modules: marchline_module(NAME USES dir...) makes the static library
# marchline_NAME from NAME/*.cpp, linked to the engine layer and to the folders it names.
# The names are kept (global property MARCHLINE_MODULES) for the include check.

function(marchline_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  foreach(dep ${arg_USES})
    if(NOT TARGET marchline_${dep})
      message(FATAL_ERROR "module ${name} uses ${dep}, which is not declared yet: "
                          "declare the folders it uses first (no cycles)")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  add_library(marchline_${name} STATIC ${sources})
  list(TRANSFORM arg_USES PREPEND marchline_ OUTPUT_VARIABLE deps)
  target_link_libraries(marchline_${name} PUBLIC marchline_platform ${deps})
  set_property(GLOBAL APPEND PROPERTY MARCHLINE_MODULES ${name})
  set_property(GLOBAL PROPERTY MARCHLINE_USES_${name} "${arg_USES}")
endfunction()

# Writes the module graph as a CMake script the include check reads (CheckModuleIncludes.cmake).
function(marchline_write_module_graph file)
  get_property(modules GLOBAL PROPERTY MARCHLINE_MODULES)
  set(text "# Written by CMake from the marchline_module calls; do not edit.\n")
  string(APPEND text "set(MODULES \"${modules}\")\n")
  foreach(m ${modules})
    get_property(uses GLOBAL PROPERTY MARCHLINE_USES_${m})
    string(APPEND text "set(USES_${m} \"${uses}\")\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
