# Helpers shared by every folder of the tree.
#
# thrumvane_library(NAME DIR [DEPS ...])
#   A static library of every .cpp/.c below DIR (re-globbed at build time), with the tree's
#   root on the include path. Sources below "ModuleEntry" are left out: a module's exported entries (one of them named main) must never sit in
#   an archive from which an executable could take its main.
#
# thrumvane_tests(DIR LIBS ...)
#   One GoogleTest executable per *Test.cpp below DIR, labelled with its top folder. Files named
#   *ThreadsTest.cpp are labelled "threads" instead, which the tsan preset runs. Each carries
#   what every test process has (Tests/Process): its own global allocation operators, as hosts
#   may have, and the record of its message boxes.

include(GoogleTest)

function(thrumvane_library name dir)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    list(FILTER srcs EXCLUDE REGEX "/ModuleEntry/")
    if(NOT srcs)
        set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
endfunction()

function(thrumvane_tests dir)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/*Test.cpp")
    file(GLOB_RECURSE helpers CONFIGURE_DEPENDS "${dir}/*Fixture*.cpp" "${dir}/Support/*.cpp")
    foreach(t IN LISTS tests)
        get_filename_component(base "${t}" NAME_WE)
        file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/Tests" "${t}")
        string(REGEX MATCH "^[^/]+" top "${rel}")
        set(exe "${top}_${base}")
        add_executable(${exe} "${t}" ${helpers} $<TARGET_OBJECTS:thrumvane_test_process>)
        target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
        target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/Tests")
        target_compile_definitions(${exe} PRIVATE
            THRUMVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            THRUMVANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
        # One label a test (the discovered tests' properties take no lists): its folder, or
        # "threads" for the tests that ThreadSanitizer runs.
        set(label "${top}")
        if(base MATCHES "ThreadsTest$")
            set(label threads)
        endif()
        gtest_discover_tests(${exe} PROPERTIES LABELS "${label}" DISCOVERY_TIMEOUT 60)
        # The engine's tests once more on its kernel for any processor (the fastest one this
        # processor has runs above).
        if(base MATCHES "^KavrelProcessor")
            gtest_discover_tests(${exe} TEST_PREFIX "baseline_kernel."
                PROPERTIES LABELS "${label}" ENVIRONMENT "THRUMVANE_KERNEL=baseline" DISCOVERY_TIMEOUT 60)
        endif()
    endforeach()
endfunction()

# thrumvane_benchmark(NAME SOURCES ... LIBS ...)
function(thrumvane_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
endfunction()

# thrumvane_vst_module(NAME SOURCES ... LIBS ... [OUTPUT_NAME name])
#   A VST 2 module (NAME.so, no "lib" prefix) from SOURCES and LIBS. It allocates through the
#   process's operators, whoever supplies them, and replaces none. Its sources define createEffectInstance (Platform/VstSdk/
#   VstPluginMain.h); the entries VSTPluginMain and main (Platform/VstSdk/ModuleEntry) are
#   compiled into the module itself and are the only symbols it exports (cmake/vst-module.map).
function(thrumvane_vst_module name)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
    # A shared library rather than a MODULE, so that the presets' shared-library link flags
    # (the sanitizers' runtimes) reach it too.
    add_library(${name} SHARED ${ARG_SOURCES}
        "${CMAKE_SOURCE_DIR}/Platform/VstSdk/ModuleEntry/VstPluginMain.cpp")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} platform_vstsdk)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
    set(map "${CMAKE_SOURCE_DIR}/cmake/vst-module.map")
    target_link_options(${name} PRIVATE
        # Everything but the entries stays local to the module.
        "LINKER:--version-script=${map}"
        "LINKER:--no-undefined")
    set_target_properties(${name} PROPERTIES PREFIX "" NO_SONAME ON LINK_DEPENDS "${map}")
    if(ARG_OUTPUT_NAME)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME "${ARG_OUTPUT_NAME}")
    endif()
endfunction()
