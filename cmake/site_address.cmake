# The screenshots of docs/ the site serves in its screenshots/ folder when its address is known
# (make web-dist puts them there), and the package's metainfo names by that address.
set(TAVIR_SITE_SCREENSHOTS show_window.png player.png setup_dialog.png)

# tavir_index_page(SOURCE TARGET SITE_URL): TARGET is the page SOURCE, its link preview's still
# named by its full address and the page's canonical address given when SITE_URL, the site's
# address, is known: chats and social sites read og:image and twitter:image as absolute URLs. Written when CMake configures, so the
# address never passes through a build command.
# tavir_check_site_url(SITE_URL): stops CMake unless SITE_URL is empty or an http or https
# address ending in / made only of the characters a URL is made of, and no quote or angle
# bracket, so it cannot end the attribute or the element it is written into.
function(tavir_check_site_url site_url)
  if(site_url AND NOT site_url MATCHES "^https?://[A-Za-z0-9._~:/?#!&()*+,;=%-]+/$")
    message(FATAL_ERROR "TAVIR_SITE_URL must be an http or https address ending in /, "
                        "without quotes, spaces or angle brackets: ${site_url}")
  endif()
endfunction()

function(tavir_index_page source target site_url)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} page)
  if(site_url)
    tavir_check_site_url("${site_url}")
    string(REPLACE "content=\"preview-card.png\"" "content=\"${site_url}preview-card.png\"" page "${page}")
    string(REPLACE "<meta property=\"og:type\"" "<meta property=\"og:url\" content=\"${site_url}\">\n<meta property=\"og:type\""
           page "${page}")
    string(REPLACE "<link rel=\"manifest\"" "<link rel=\"canonical\" href=\"${site_url}\">\n<link rel=\"manifest\""
           page "${page}")
  endif()
  file(CONFIGURE OUTPUT ${target} CONTENT "${page}" @ONLY)
endfunction()
