# The page as make web-dist writes it: with the site's address, the link preview's still and
# the page are named by their full addresses; without it, no address is made up.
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
