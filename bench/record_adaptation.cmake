# A composite record's load and save against the same source records loaded one by one.
zirudid_bench(record_adaptation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/record_adaptation_bench.cpp LIBS zirudid_core)
