zirudid_bench(generation_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/generation_bench.cpp LIBS zirudid_core fxhost_lib)
