# UTF-8 <-> UTF-16 conversion throughput of the string operations.
zirudid_bench(conversion_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/conversion_bench.cpp LIBS zirudid_core)
