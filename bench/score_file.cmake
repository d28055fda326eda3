# Reading a score file's tempo records, against a bare JSON parse of the same text.
find_package(nlohmann_json REQUIRED)
zirudid_bench(score_file_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/score_file_bench.cpp
  LIBS fxhost_lib nlohmann_json::nlohmann_json)
