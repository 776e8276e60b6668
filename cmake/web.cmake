# The browser build, with Debian's emscripten (the "web" preset; make web configures it): the
# core, the loop and the browser's platform layer become the page's script and .wasm, laid out
# at the top of the build tree with the page's own files and ibo.mod; the suites of the core,
# the loop and the platform code the browser shares run under node. Exceptions must be on
# everywhere (-fexceptions in CMAKE_CXX_FLAGS and the linker flags), or no catch runs. Set
# from outside:
#   TAVIR_HOST_PACK       tavir-pack built for the build machine (the assets are packed there)
#   TAVIR_OPENMPT_PREFIX  libopenmpt built for wasm by scripts/build-openmpt.sh wasm
#   TAVIR_HOST_RENDER     tavir-render built for the build machine (the preview still)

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

# The page's own files, copied beside the program from web/, and the files a web site
# serves: these, the icons, the preview still, the program and ibo.mod. The service worker
# keeps exactly these; make web-dist packs exactly these.
set(page_files index.html page.js page.css audio_worklet.js tavir.webmanifest)
set(icon_sizes 32 128 192 256 512)
list(TRANSFORM icon_sizes PREPEND icon- OUTPUT_VARIABLE icon_files)
list(TRANSFORM icon_files APPEND .png)
set(deployed_files ${page_files} service_worker.js ${icon_files} icon-maskable-512.png preview.png
    preview-640.png preview-320.png preview-card.png tavir.js tavir.wasm ibo.mod)
set(page_outputs)
foreach(file IN LISTS page_files)
  if(file STREQUAL index.html)
    continue()
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()
# The site's address (make web-dist WEB_SITE_URL=https://host/path/), when known, makes the
# link preview's still a full address.
set(TAVIR_SITE_URL "" CACHE STRING "The address the page is served from, ending in /")
include(cmake/site_address.cmake)
tavir_index_page(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html "${TAVIR_SITE_URL}")
# The favicon and the app icons: the program's own icon (assets/icon), and the one that fills
# its square for launchers that cut icons to their own shape.
foreach(icon IN LISTS icon_sizes ITEMS maskable-512)
  string(REPLACE - _ drawn ${icon})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${icon}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/icon/tavir_${drawn}.png ${CMAKE_BINARY_DIR}/icon-${icon}.png
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/icon/tavir_${drawn}.png)
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/icon-${icon}.png)
endforeach()
# The still a link preview shows: the title over the balls, rendered by the show's own
# tavir-render for the build machine, three times its size with whole pixels. Its own size
# and twice it are the media controls' smaller artwork and the embedded page's start button;
# the link card is the large one on black in the 1200x630 a card shows whole, so that no card
# cuts the picture.
set(TAVIR_HOST_RENDER "" CACHE FILEPATH "tavir-render built for the build machine")
set(preview_tick 5200)
set(preview_card 1200x630)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/preview.png ${CMAKE_BINARY_DIR}/preview-640.png
                          ${CMAKE_BINARY_DIR}/preview-320.png ${CMAKE_BINARY_DIR}/preview-card.png
  COMMAND ${TAVIR_HOST_RENDER} frame --tick ${preview_tick} --out ${CMAKE_BINARY_DIR}/preview-320.png
  COMMAND convert ${CMAKE_BINARY_DIR}/preview-320.png -strip ${CMAKE_BINARY_DIR}/preview-320.png
  COMMAND convert ${CMAKE_BINARY_DIR}/preview-320.png -scale 200% -strip ${CMAKE_BINARY_DIR}/preview-640.png
  COMMAND convert ${CMAKE_BINARY_DIR}/preview-320.png -scale 300% -strip ${CMAKE_BINARY_DIR}/preview.png
  COMMAND convert ${CMAKE_BINARY_DIR}/preview.png -background black -gravity center -extent ${preview_card}
          -strip ${CMAKE_BINARY_DIR}/preview-card.png
  DEPENDS ${TAVIR_HOST_RENDER}
  COMMENT "Rendering the preview still, tick ${preview_tick}")
list(APPEND page_outputs ${CMAKE_BINARY_DIR}/preview.png ${CMAKE_BINARY_DIR}/preview-640.png
     ${CMAKE_BINARY_DIR}/preview-320.png ${CMAKE_BINARY_DIR}/preview-card.png)
list(TRANSFORM deployed_files PREPEND "'" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "'")
list(JOIN quoted ", " TAVIR_SERVICE_WORKER_FILES)
set(TAVIR_SERVICE_WORKER_FILES "'./', ${TAVIR_SERVICE_WORKER_FILES}")
configure_file(web/service_worker.js.in ${CMAKE_BINARY_DIR}/service_worker.js @ONLY)
add_custom_target(page ALL DEPENDS ${page_outputs})
tavir_module_beside_programs("Copying ibo.mod beside the page")

# make web-dist: the deployed files, and nothing else, at the top of a .tar.gz and a .zip.
# With the site's address, the screenshots of docs/ go with them in screenshots/, where the
# package's metainfo names them (the service worker keeps no copy: the page never shows them).
set(deployed_depends page tavir_web module ${page_outputs} ${CMAKE_BINARY_DIR}/index.html
    ${CMAKE_BINARY_DIR}/service_worker.js ${CMAKE_BINARY_DIR}/ibo.mod)
set(web_site ${CMAKE_BINARY_DIR}/site)
set(published_files ${deployed_files})
set(screenshot_files)
set(site_screenshots)
if(TAVIR_SITE_URL)
  foreach(shot IN LISTS TAVIR_SITE_SCREENSHOTS)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/screenshots/${shot}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/screenshots
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/${shot} ${CMAKE_BINARY_DIR}/screenshots/${shot}
      DEPENDS ${CMAKE_SOURCE_DIR}/docs/${shot})
    list(APPEND deployed_depends ${CMAKE_BINARY_DIR}/screenshots/${shot})
    list(APPEND screenshot_files screenshots/${shot})
  endforeach()
  list(APPEND published_files ${screenshot_files})
  set(site_screenshots COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/screenshots ${web_site}/screenshots)
endif()
set(web_dist ${CMAKE_BINARY_DIR}/tavir-${PROJECT_VERSION}-web)
add_custom_command(OUTPUT ${web_dist}.tar.gz ${web_dist}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -f ${web_dist}.tar.gz ${web_dist}.zip
  COMMAND ${CMAKE_COMMAND} -E tar czf ${web_dist}.tar.gz -- ${published_files}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${web_dist}.zip --format=zip -- ${published_files}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${deployed_depends}
  COMMENT "Packing the page's files into ${web_dist}.tar.gz and .zip")
add_custom_target(web_dist DEPENDS ${web_dist}.tar.gz ${web_dist}.zip)

# make serve-web's folder, site/: the deployed files, and nothing else. The build tree around
# them holds the cache with its absolute paths, the rules, the libraries and the test page.
# Laid out afresh each time, so nothing left from an earlier list stays in it.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_site}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_site}
  COMMAND ${CMAKE_COMMAND} -E copy ${deployed_files} ${web_site}
  ${site_screenshots}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${deployed_depends}
  COMMENT "Laying out the page's files in ${web_site}")
add_custom_target(web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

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
set(test_page_copies ${deployed_files})
list(REMOVE_ITEM test_page_copies index.html tavir.js tavir.wasm ibo.mod)
foreach(file IN LISTS test_page_copies)
  add_custom_command(OUTPUT ${test_page}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/${file} ${test_page}/${file}
    DEPENDS ${CMAKE_BINARY_DIR}/${file})
  list(APPEND test_page_outputs ${test_page}/${file})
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
