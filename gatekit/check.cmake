target_sources(gate_gatekit PRIVATE ${CMAKE_CURRENT_LIST_DIR}/check_stub.cpp)
