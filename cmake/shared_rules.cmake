# Rules the Linux, Windows and browser builds each need once.

# PkgConfig::OPENMPT as the static libopenmpt a cross build made for its
# target (named in target_name) under TAVIR_OPENMPT_PREFIX with script. Any
# further arguments are the libraries it needs after it.
function(tavir_import_openmpt target_name script)
  if(NOT EXISTS ${TAVIR_OPENMPT_PREFIX}/lib/libopenmpt.a)
    message(FATAL_ERROR "No libopenmpt for ${target_name} in '${TAVIR_OPENMPT_PREFIX}': run ${script}")
  endif()
  add_library(PkgConfig::OPENMPT STATIC IMPORTED)
  set_target_properties(PkgConfig::OPENMPT PROPERTIES
    IMPORTED_LOCATION ${TAVIR_OPENMPT_PREFIX}/lib/libopenmpt.a
    INTERFACE_INCLUDE_DIRECTORIES ${TAVIR_OPENMPT_PREFIX}/include
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

# The show looks for ibo.mod beside itself when the working directory has
# none: the target "module" keeps one at the top of the build tree, copied
# again whenever assets/music/ibo.mod changes.
function(tavir_module_beside_programs comment)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/ibo.mod
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod ${CMAKE_BINARY_DIR}/ibo.mod
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod
    COMMENT "${comment}")
  add_custom_target(module ALL DEPENDS ${CMAKE_BINARY_DIR}/ibo.mod)
endfunction()
