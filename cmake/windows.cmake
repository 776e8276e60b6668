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

# The download (make package-windows): tavir.exe, ibo.mod, README.txt and LICENSE
# at the top of one zip, the texts with Windows' line ends.
set(download_dir ${CMAKE_BINARY_DIR}/download)
set(download ${CMAKE_BINARY_DIR}/tavir-${PROJECT_VERSION}-win64.zip)
set(download_files tavir.exe ibo.mod README.txt LICENSE)
configure_file(packaging/windows/README.txt.in ${download_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${download_dir}/LICENSE @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${download}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tavir> ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod ${download_dir}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${download}
  COMMAND ${CMAKE_COMMAND} -E chdir ${download_dir} ${CMAKE_COMMAND} -E tar cf ${download} --format=zip -- ${download_files}
  DEPENDS tavir ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod ${download_dir}/README.txt ${download_dir}/LICENSE
  COMMENT "Zipping the download, ${download}")
add_custom_target(download ALL DEPENDS ${download})

enable_testing()
add_subdirectory(tests)

