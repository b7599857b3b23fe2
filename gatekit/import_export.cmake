target_sources(gate_gatekit PRIVATE ${CMAKE_CURRENT_LIST_DIR}/import_export_stub.cpp)
