# Helpers shared by every folder of the tree.
#
# thrumvane_library(NAME DIR [DEPS ...])
#   A static library of every .cpp/.c below DIR (re-globbed at build time), with the tree's
#   root on the include path. Sources below "ModuleEntry" are left out: a module's exported
#   entries (one of them named main) must never sit in an archive from which an executable could
#   take its main.
#
# thrumvane_tests(DIR LIBS ... [THREADS file ...] [EACH_KERNEL file ...])
#   One GoogleTest executable per *Test.cpp below DIR, named and labelled after DIR's path below
#   Tests (the folder of the tree that it tests: "Platform/VstSdk" labels, "Platform_VstSdk_" names
#   the executables). The files
#   named after THREADS (paths below DIR) are labelled "threads" instead, which the tsan preset
#   runs; those after EACH_KERNEL run a second time on the engine's kernel for any processor.
#   A named file that is not a test of DIR stops the configuration, so that a rename cannot
#   drop a run unnoticed.
#   Each carries what every test process has (Tests/Process): its own global allocation
#   operators, as hosts may have, and the record of its message boxes.

include(GoogleTest)

# A Windows build runs its programs (tests, gtest's discovery, the hosts) under Wine, in a
# prefix of the build's own, quietly, with no offer to install what Windows programs rarely need.
if(WIN32 AND CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(THRUMVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
    if(THRUMVANE_WINE)
        set(THRUMVANE_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
        set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPREFIX=${THRUMVANE_WINE_PREFIX}" WINEDEBUG=-all
            "WINEDLLOVERRIDES=mscoree,mshtml=" "${THRUMVANE_WINE}")
    endif()
endif()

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
    cmake_parse_arguments(ARG "" "" "LIBS;THREADS;EACH_KERNEL" ${ARGN})
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/*Test.cpp")
    foreach(named IN LISTS ARG_THREADS ARG_EACH_KERNEL)
        if(NOT "${dir}/${named}" IN_LIST tests)
            message(FATAL_ERROR "thrumvane_tests: ${named} is not a test in ${dir}")
        endif()
    endforeach()
    file(GLOB_RECURSE helpers CONFIGURE_DEPENDS "${dir}/*Fixture*.cpp" "${dir}/Support/*.cpp")
    file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/Tests" "${dir}")
    string(REPLACE "/" "_" prefix "${folder}")
    foreach(t IN LISTS tests)
        get_filename_component(base "${t}" NAME_WE)
        set(exe "${prefix}_${base}")
        add_executable(${exe} "${t}" ${helpers} $<TARGET_OBJECTS:thrumvane_test_process>)
        # platform_win32 serves the test process objects (the message-box record).
        target_link_libraries(${exe} PRIVATE ${ARG_LIBS} platform_win32 GTest::gtest GTest::gmock GTest::gtest_main)
        target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/Tests")
        target_compile_definitions(${exe} PRIVATE
            THRUMVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            THRUMVANE_BINARY_DIR="${CMAKE_BINARY_DIR}")
        # One label a test (the discovered tests' properties take no lists): its folder, or
        # "threads" for the tests that ThreadSanitizer runs.
        file(RELATIVE_PATH named "${dir}" "${t}")
        set(label "${folder}")
        if(named IN_LIST ARG_THREADS)
            set(label threads)
        endif()
        gtest_discover_tests(${exe} PROPERTIES LABELS "${label}" DISCOVERY_TIMEOUT 60)
        # Once more on the engine's kernel for any processor (the fastest one this processor
        # has runs above).
        if(named IN_LIST ARG_EACH_KERNEL)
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

# thrumvane_windows_module(NAME DEF)
#   What every Windows module gets: its bitmaps as resources, exports only from the
#   module-definition file DEF, and the C++ runtime, libgcc and the thread library linked in, so
#   the module needs nothing but Windows' own DLLs.
function(thrumvane_windows_module name def)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:thrumvane_bitmaps_rc> "${def}")
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
    set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS "${def}")
endfunction()

# thrumvane_vst_module(NAME SOURCES ... LIBS ... [OUTPUT_NAME name])
#   A VST 2 module (NAME.so, no "lib" prefix) from SOURCES and LIBS. It allocates through the
#   process's operators, whoever supplies them, and replaces none. Its sources define
#   createEffectInstance (Platform/VstSdk/VstPluginMain.h); the entries VSTPluginMain and main
#   (Platform/VstSdk/ModuleEntry) are compiled into the module itself and are the only symbols it
#   exports (cmake/vst-module.map; on Windows cmake/vst-module.def).
function(thrumvane_vst_module name)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
    # A shared library rather than a MODULE, so that the presets' shared-library link flags
    # (the sanitizers' runtimes) reach it too.
    add_library(${name} SHARED ${ARG_SOURCES}
        "${CMAKE_SOURCE_DIR}/Platform/VstSdk/ModuleEntry/VstPluginMain.cpp")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} platform_vstsdk)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
    if(WIN32)
        thrumvane_windows_module(${name} "${CMAKE_SOURCE_DIR}/cmake/vst-module.def")
    else()
        set(map "${CMAKE_SOURCE_DIR}/cmake/vst-module.map")
        target_link_options(${name} PRIVATE
            # Everything but the entries stays local to the module.
            "LINKER:--version-script=${map}"
            "LINKER:--no-undefined")
        set_target_properties(${name} PROPERTIES PREFIX "" NO_SONAME ON LINK_DEPENDS "${map}")
    endif()
    if(ARG_OUTPUT_NAME)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME "${ARG_OUTPUT_NAME}")
    endif()
endfunction()
