# MusicXML import and export of the corpus's largest score against a bare XML parse.
find_package(pugixml REQUIRED)
zirudid_bench(musicxml_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/musicxml_bench.cpp LIBS fxhost_lib pugixml::pugixml)
target_compile_definitions(musicxml_bench PRIVATE ZIRUDID_CORPUS_DIR="${ZIRUDID_CORPUS_DIR}")
