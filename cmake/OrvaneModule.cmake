# orvane_module(<target> [SHARED] [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# One folder, one target: every *.cpp directly in the folder goes into the
# library; every *.cpp in its tests/ folder goes into <target>_tests, which is
# registered with CTest. Includes are rooted at the top of the tree
# ("platform/core/File.h").
function(orvane_module target)
    cmake_parse_arguments(M "SHARED" "" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(M_SHARED)
        add_library(${target} SHARED ${sources})
    elseif(sources)
        add_library(${target} STATIC ${sources})
    else()
        add_library(${target} INTERFACE)
    endif()
    if(sources)
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} PUBLIC ${M_DEPS} Threads::Threads)
    else()
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${M_DEPS})
    endif()

    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    if(ORVANE_TESTS AND tests)
        add_executable(${target}_tests ${tests})
        target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPS}
                              GTest::gtest_main GTest::gmock)
        target_compile_definitions(${target}_tests PRIVATE
            ORVANE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures")
        # Listing a sanitized test program's tests can take more than the
        # default 5 s on a loaded machine (several ctest runs at once).
        gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                             PROPERTIES TIMEOUT 120)
    endif()
endfunction()
