# fxhost serve on the corpus's largest score, as a musician waits for it:
# `cmake --build build --target bench_serve` (never part of the tests).
find_program(NODE_PROGRAM node)
if(NODE_PROGRAM AND TARGET web_packages)
  add_custom_target(bench_serve
    COMMAND ${NODE_PROGRAM} ${CMAKE_CURRENT_LIST_DIR}/serve_bench.mjs $<TARGET_FILE:fxhost>
            ${CMAKE_BINARY_DIR}/web/node_modules ${ZIRUDID_CORPUS_DIR}/musicxml/ScottJoplin_The_Entertainer.xml
    DEPENDS fxhost zirudid web_packages
    USES_TERMINAL
    VERBATIM)
endif()
