# The page as make web-dist writes it: with the site's address, the link preview's still and
# the page are named by their full addresses; without it, no address is made up; and the
# screenshots it publishes are those make docs makes in docs/.
# cmake -DSOURCE_DIR=... -DWORK=... -P site_address_test.cmake
include(${SOURCE_DIR}/cmake/site_address.cmake)
set(site https://example.org/tavir/)
tavir_index_page(${SOURCE_DIR}/web/index.html ${WORK}/with.html ${site})
tavir_index_page(${SOURCE_DIR}/web/index.html ${WORK}/without.html "")
file(READ ${WORK}/with.html with)
file(READ ${WORK}/without.html without)
foreach(tag
    "<meta property=\"og:image\" content=\"${site}preview-card.png\">"
    "<meta name=\"twitter:image\" content=\"${site}preview-card.png\">"
    "<link rel=\"canonical\" href=\"${site}\">"
    "<meta property=\"og:url\" content=\"${site}\">")
  string(FIND "${with}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "with the site's address the page lacks ${tag}")
  endif()
endforeach()
foreach(tag "rel=\"canonical\"" "og:url" "https://")
  string(FIND "${without}" "${tag}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "without the site's address the page still has ${tag}")
  endif()
endforeach()
# make web-dist publishes the screenshots the package's metainfo names from docs/, where make
# docs makes them: a picture renamed there would leave the metainfo naming a missing file.
foreach(shot IN LISTS TAVIR_SITE_SCREENSHOTS)
  if(NOT EXISTS ${SOURCE_DIR}/docs/${shot})
    message(FATAL_ERROR "the screenshot ${shot} is not in docs/")
  endif()
  file(STRINGS ${SOURCE_DIR}/scripts/make-docs.sh made REGEX "[ /]${shot}")
  if(NOT made)
    message(FATAL_ERROR "scripts/make-docs.sh does not make the screenshot ${shot}")
  endif()
endforeach()
