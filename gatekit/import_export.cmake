# Gatekit import and export: model readers with constant folding, the writer
# of Gatewright's input and the name map, the readers of Gatewright's report
# and tree log, and the export writers (bnet, sif, dot, AIGER).
target_sources(gate_gatekit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gatewright_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gatewright_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_writers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/aiger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export.cpp)
