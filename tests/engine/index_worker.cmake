# Helper process of the index's multi-process and crash tests.
add_executable(engine_index_worker ${CMAKE_CURRENT_SOURCE_DIR}/engine/index_worker_main.cpp)
target_link_libraries(engine_index_worker PRIVATE gw_engine)
