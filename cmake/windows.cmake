# The Windows build (cmake/mingw-w64.cmake): the Win32 platform layer, one
# static tavir.exe, and the tests, which run under wine.

# libopenmpt cross-built by scripts/build-openmpt-mingw.sh.
set(TAVIR_OPENMPT_PREFIX ${CMAKE_BINARY_DIR}/openmpt/install CACHE PATH
    "libopenmpt built for Windows by scripts/build-openmpt-mingw.sh")
if(NOT EXISTS ${TAVIR_OPENMPT_PREFIX}/lib/libopenmpt.a)
  message(FATAL_ERROR "No libopenmpt for Windows in ${TAVIR_OPENMPT_PREFIX}: run scripts/build-openmpt-mingw.sh")
endif()
add_library(PkgConfig::OPENMPT STATIC IMPORTED)
set_target_properties(PkgConfig::OPENMPT PROPERTIES
  IMPORTED_LOCATION ${TAVIR_OPENMPT_PREFIX}/lib/libopenmpt.a
  INTERFACE_INCLUDE_DIRECTORIES ${TAVIR_OPENMPT_PREFIX}/include
  INTERFACE_LINK_LIBRARIES "ole32;rpcrt4")

# Static: wine and Windows find no MinGW runtime DLLs beside the program.
add_link_options(-static)

add_subdirectory(src/platform/openmpt)
add_subdirectory(src/platform/picture)
add_subdirectory(src/platform/windows)

add_executable(tavir WIN32 src/programs/tavir_windows.cpp $<TARGET_OBJECTS:tavir_resources>)
target_link_libraries(tavir PRIVATE tavir_platform_windows tavir_loop)
# Without its symbol table the program is about half the size.
target_link_options(tavir PRIVATE -s)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/ibo.mod
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod ${CMAKE_BINARY_DIR}/ibo.mod
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod
  COMMENT "Copying ibo.mod beside tavir.exe")
add_custom_target(module ALL DEPENDS ${CMAKE_BINARY_DIR}/ibo.mod)

enable_testing()
add_subdirectory(tests)
