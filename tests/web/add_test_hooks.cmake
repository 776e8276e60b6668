# cmake -DIN=index.html -DOUT=test-page/index.html -P add_test_hooks.cmake: the page with the
# page tests' hooks loaded after its script and before the show starts.
file(READ ${IN} page)
set(start "<script>tavirPage.start(createTavir);</script>")
string(FIND "${page}" "${start}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${IN} no longer starts the show with ${start}")
endif()
string(REPLACE "${start}" "<script src=\"test_hooks.js\"></script>\n${start}" page "${page}")
file(WRITE ${OUT} "${page}")
