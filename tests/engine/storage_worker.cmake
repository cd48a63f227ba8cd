# Helper process of the multi-process and crash tests of the table engine.
add_executable(engine_storage_worker ${CMAKE_CURRENT_SOURCE_DIR}/engine/storage_worker_main.cpp)
target_link_libraries(engine_storage_worker PRIVATE gw_engine)
