# cmake -DTABLE=NAME -DIN=FILE -DOUT=HEADER -P embed_recorded.cmake: HEADER holds
# FILE's text as tavir::testing::recorded::NAME, a RecordedTable, so that a test
# program carries its table wherever it runs (under wine, under node).
file(READ ${IN} text)
if(text MATCHES "\\)recorded\"")
  message(FATAL_ERROR "${IN}: a table may not hold the text )recorded\"")
endif()
file(WRITE ${OUT}.new
  "// Built from ${IN}; edit that file, or run scripts/regenerate-hashes.sh.\n"
  "#pragma once\n"
  "#include \"support/recorded_hashes.hpp\"\n"
  "namespace tavir::testing::recorded {\n"
  "inline constexpr RecordedTable ${TABLE}{\"${TABLE}\", \"${IN}\", R\"recorded(${text})recorded\"};\n"
  "}\n")
configure_file(${OUT}.new ${OUT} COPYONLY)
file(REMOVE ${OUT}.new)
