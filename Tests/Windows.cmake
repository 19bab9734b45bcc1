# The Windows build's tests, run under Wine: the modules' exports and imports, the drawing
# layer's pixel tests against Wine's GDI, and the modules in Windows builds of our hosts.

# Wine makes its prefix on first use; every test waits for that to be done once.
add_test(NAME WinePrefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
set_tests_properties(WinePrefix PROPERTIES FIXTURES_SETUP wine LABELS windows)

foreach(module IN ITEMS "ThrumvaneVST;VSTPluginMain,main" "ThrumvaneRTAS;NewPlugIn,WinPlugInOpen,WinPlugInClose")
    list(GET module 0 name)
    list(GET module 1 exports)
    add_test(NAME WindowsModule.${name}.ExportsAndImports
        COMMAND ${CMAKE_COMMAND} "-DOBJDUMP=${CMAKE_OBJDUMP}" "-DMODULE=$<TARGET_FILE:${name}>"
            "-DEXPORTS=${exports}" -P "${CMAKE_SOURCE_DIR}/cmake/CheckWindowsModule.cmake")
    set_tests_properties(WindowsModule.${name}.ExportsAndImports PROPERTIES LABELS windows)
endforeach()

# Tests that hold the Windows modules against the Linux build of the same tree.
set(THRUMVANE_LINUX_BUILD "${CMAKE_SOURCE_DIR}/build/default" CACHE PATH
    "The Linux build (default preset) that the Windows modules are compared with")

add_test(NAME WineVstHost.WindowsModuleAgreesWithTheLinuxModule
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/VstSupport/Wine/WindowsModuleTest.sh"
        "${THRUMVANE_LINUX_BUILD}" $<TARGET_FILE:thrumvane-host> $<TARGET_FILE:ThrumvaneVST>
        "${CMAKE_CURRENT_BINARY_DIR}/WineVstHost" ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(WineVstHost.WindowsModuleAgreesWithTheLinuxModule PROPERTIES
    FIXTURES_REQUIRED wine LABELS windows)

# Needs an X display (scripts/windows runs the tests under xvfb-run).
add_test(NAME WineVstHost.EditorDrawsAndTakesAClick
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/VstSupport/Wine/WindowsEditorTest.sh"
        $<TARGET_FILE:thrumvane-host> $<TARGET_FILE:ThrumvaneVST>
        "${CMAKE_CURRENT_BINARY_DIR}/WineVstEditor" ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(WineVstHost.EditorDrawsAndTakesAClick PROPERTIES FIXTURES_REQUIRED wine LABELS windows)

# The drawing layer's pixel tests, built against the real API and run against Wine's GDI.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
file(GLOB gdi_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Platform/Win32/Gdi*Test.cpp")
foreach(t IN LISTS gdi_tests)
    get_filename_component(base "${t}" NAME_WE)
    set(exe "Platform_Win32_${base}")
    add_executable(${exe} "${t}")
    target_link_libraries(${exe} PRIVATE platform_win32 GTest::gtest GTest::gtest_main)
    target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/Tests")
    target_link_options(${exe} PRIVATE -static)
    gtest_discover_tests(${exe} PROPERTIES LABELS windows FIXTURES_REQUIRED wine DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST)
endforeach()

# ThrumvaneRTAS.dll in the Windows build of the Pro Tools host model: loading, opening and its
# effect types, and processing. The module's path is given as Windows gives it back to the
# module (Wine's drive Z: is the file system's root), so the paths the module derives from its
# own name are the ones the tests expect.
set(rtas_module_unix "${CMAKE_BINARY_DIR}/RtasTdmSupport/ThrumvaneRTAS.dll")
string(REPLACE "/" "\\\\" rtas_module "Z:${rtas_module_unix}")
foreach(t IN ITEMS ThrumvaneRTASModuleTest ThrumvaneRTASAudioTest)
    set(exe "RtasTdmSupport_${t}")
    add_executable(${exe} "${CMAKE_CURRENT_SOURCE_DIR}/RtasTdmSupport/${t}.cpp")
    target_link_libraries(${exe} PRIVATE thrumvane_pthost GTest::gtest GTest::gtest_main)
    target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/Tests")
    target_compile_definitions(${exe} PRIVATE _USE_MATH_DEFINES "THRUMVANE_RTAS_MODULE=\"${rtas_module}\"")
    target_link_options(${exe} PRIVATE -static)
    add_dependencies(${exe} ThrumvaneRTAS)
    gtest_discover_tests(${exe} PROPERTIES LABELS windows FIXTURES_REQUIRED wine DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST)
endforeach()
