# The Windows build (the "windows" preset, with cmake/mingw-w64.cmake): the Win32
# platform layer, one static tavir.exe, and the tests, which run under wine.

# libopenmpt cross-built by scripts/build-openmpt.sh windows.
set(TAVIR_OPENMPT_PREFIX ${CMAKE_BINARY_DIR}/openmpt/install CACHE PATH
    "libopenmpt built for Windows by scripts/build-openmpt.sh windows")
tavir_import_openmpt(Windows "scripts/build-openmpt.sh windows" ole32 rpcrt4)

# Static: wine and Windows find no MinGW runtime DLLs beside the program.
add_link_options(-static)

add_subdirectory(src/platform/openmpt)
add_subdirectory(src/platform/picture)
add_subdirectory(src/platform/windows)

add_executable(tavir WIN32 src/programs/tavir_windows.cpp $<TARGET_OBJECTS:tavir_resources>)
target_link_libraries(tavir PRIVATE tavir_platform_windows tavir_loop)
# Without its symbol table the program is about half the size.
target_link_options(tavir PRIVATE -s)

tavir_module_beside_programs("Copying ibo.mod beside tavir.exe")

enable_testing()
add_subdirectory(tests)
