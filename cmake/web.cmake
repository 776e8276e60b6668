# The browser build, with Debian's emscripten (the "web" preset; make web configures it): the
# core, the loop and the browser's platform layer become the page's script and .wasm, laid out
# at the top of the build tree with the page's own files and ibo.mod; the suites of the core,
# the loop and the platform code the browser shares run under node. Exceptions must be on
# everywhere (-fexceptions in CMAKE_CXX_FLAGS and the linker flags), or no catch runs. Set
# from outside:
#   TAVIR_HOST_PACK       tavir-pack built for the build machine (the assets are packed there)
#   TAVIR_OPENMPT_PREFIX  libopenmpt built for wasm by scripts/build-openmpt.sh wasm

set(TAVIR_OPENMPT_PREFIX ${CMAKE_BINARY_DIR}/openmpt/install CACHE PATH
    "libopenmpt built for wasm by scripts/build-openmpt.sh wasm")
tavir_import_openmpt(wasm "scripts/build-openmpt.sh wasm")

add_subdirectory(src/platform/openmpt)
add_subdirectory(src/platform/picture)
add_subdirectory(src/platform/web)

# The page: tavir.js (the loader, as createTavir) and tavir.wasm. ASYNCIFY lets the unchanged
# loop wait for the browser (animation frames, the form, the message panel, the fade's sleeps);
# the frame pass, the script and libopenmpt are never on the stack while it waits, so they are
# left out of its rewriting (asyncify_remove.txt), which keeps the frame pass as fast.
add_executable(tavir_web src/programs/tavir_web.cpp)
target_link_libraries(tavir_web PRIVATE tavir_platform_web)
set_target_properties(tavir_web PROPERTIES OUTPUT_NAME tavir)
set(page_link_options
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createTavir
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=@${CMAKE_SOURCE_DIR}/src/platform/web/asyncify_remove.txt"
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString")
set(page_exports _tavir_run,_tavir_ended_by_key,_tavir_sound_render,_malloc,_free)
target_link_options(tavir_web PRIVATE ${page_link_options} "-sEXPORTED_FUNCTIONS=${page_exports}")

set(page_files index.html page.js page.css audio_worklet.js)
set(page_outputs)
foreach(file IN LISTS page_files)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(page ALL DEPENDS ${page_outputs})
tavir_module_beside_programs("Copying ibo.mod beside the page")

# The test page in test-page/: the same page with the page tests' hooks
# (tests/web/test_hooks.js), over a build of the show that also exports frames, clock
# readings and scene timings (tests/web/test_exports.cpp). None of it is in the folder users deploy.
set(test_page ${CMAKE_BINARY_DIR}/test-page)
add_executable(tavir_test_page src/programs/tavir_web.cpp tests/web/test_exports.cpp)
target_link_libraries(tavir_test_page PRIVATE tavir_platform_web)
set_target_properties(tavir_test_page PROPERTIES OUTPUT_NAME tavir RUNTIME_OUTPUT_DIRECTORY ${test_page})
target_link_options(tavir_test_page PRIVATE ${page_link_options}
  "-sEXPORTED_FUNCTIONS=${page_exports},_tavir_test_frame,_tavir_test_ms_at_tick,_tavir_scene_count,_tavir_scene_name,_tavir_measure_scene")
set(test_page_outputs)
foreach(file IN LISTS page_files)
  if(NOT file STREQUAL index.html)
    add_custom_command(OUTPUT ${test_page}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${test_page}/${file}
      DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
    list(APPEND test_page_outputs ${test_page}/${file})
  endif()
endforeach()
add_custom_command(OUTPUT ${test_page}/index.html ${test_page}/test_hooks.js ${test_page}/ibo.mod
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/web/index.html -DOUT=${test_page}/index.html
          -P ${CMAKE_SOURCE_DIR}/tests/web/add_test_hooks.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/web/test_hooks.js ${test_page}/test_hooks.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod ${test_page}/ibo.mod
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/tests/web/test_hooks.js
          ${CMAKE_SOURCE_DIR}/tests/web/add_test_hooks.cmake ${CMAKE_SOURCE_DIR}/assets/music/ibo.mod)
list(APPEND test_page_outputs ${test_page}/index.html ${test_page}/test_hooks.js ${test_page}/ibo.mod)
add_custom_target(test_page ALL DEPENDS ${test_page_outputs})

# The tests run under node (CMAKE_CROSSCOMPILING_EMULATOR), reading the machine's files
# directly, compiled synchronously (the loader's fetch fails under node), and ending with
# their real exit code.
add_link_options(-sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
                 -sALLOW_MEMORY_GROWTH=1)
enable_testing()
add_subdirectory(tests)
