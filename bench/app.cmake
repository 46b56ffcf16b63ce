# The assembled window fed by a paced sensor emulator over a pty: does the GUI
# thread keep up, and is every frame recorded? A plain program, run by hand.
add_executable(app_load_bench
    ${CMAKE_CURRENT_LIST_DIR}/app_load_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/savedialogdriver.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/savedialogdriver.h)
target_include_directories(app_load_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/app)
target_link_libraries(app_load_bench PRIVATE tervo_app tervo_testsupport tervo_allocator)
tervo_warnings(app_load_bench)
