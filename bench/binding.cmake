zirudid_bench(binding_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/binding_bench.cpp LIBS zirudid_core)
