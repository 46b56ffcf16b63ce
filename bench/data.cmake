# Speed of the distance history publication and of a real plot redraw.
add_executable(data_bench ${CMAKE_CURRENT_LIST_DIR}/data_bench.cpp)
target_link_libraries(data_bench PRIVATE tervo_data benchmark::benchmark)
tervo_warnings(data_bench)
