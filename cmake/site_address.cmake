# tavir_index_page(SOURCE TARGET SITE_URL): TARGET is the page SOURCE, its link preview's still
# named by its full address when SITE_URL, the site's address, is known: chats and social sites
# read og:image and twitter:image as absolute URLs. Written when CMake configures, so the
# address never passes through a build command.
function(tavir_index_page source target site_url)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} page)
  if(site_url)
    # Only the characters a URL is made of, and no quote or angle bracket, so it cannot
    # end the attribute it is written into.
    if(NOT site_url MATCHES "^https?://[A-Za-z0-9._~:/?#!&()*+,;=%-]+/$")
      message(FATAL_ERROR "TAVIR_SITE_URL must be an http or https address ending in /, "
                          "without quotes, spaces or angle brackets: ${site_url}")
    endif()
    string(REPLACE "content=\"preview.png\"" "content=\"${site_url}preview.png\"" page "${page}")
    string(REPLACE "<meta property=\"og:type\"" "<meta property=\"og:url\" content=\"${site_url}\">\n<meta property=\"og:type\""
           page "${page}")
  endif()
  file(CONFIGURE OUTPUT ${target} CONTENT "${page}" @ONLY)
endfunction()
