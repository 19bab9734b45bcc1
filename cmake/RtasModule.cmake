# thrumvane_rtas_module(NAME SOURCES ... LIBS ... [OUTPUT_NAME name])
#   A Pro Tools module (NAME.so, no "lib" prefix) from SOURCES and LIBS, built on the plug-in library model (platform_pluginlib). Its sources
#   define what Platform/PlugInLibrary/PlugInModuleMain.h asks of a module; the entries
#   NewPlugIn, WinPlugInOpen and WinPlugInClose (Platform/PlugInLibrary/ModuleEntry) are
#   compiled into the module itself and are the only symbols it exports (cmake/rtas-module.map;
#   on Windows cmake/rtas-module.def).
function(thrumvane_rtas_module name)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES}
        "${CMAKE_SOURCE_DIR}/Platform/PlugInLibrary/ModuleEntry/PlugInModuleMain.cpp")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} platform_pluginlib)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
    if(WIN32)
        thrumvane_windows_module(${name} "${CMAKE_SOURCE_DIR}/cmake/rtas-module.def")
    else()
        set(map "${CMAKE_SOURCE_DIR}/cmake/rtas-module.map")
        target_link_options(${name} PRIVATE
            "LINKER:--version-script=${map}"
            "LINKER:--no-undefined")
        set_target_properties(${name} PROPERTIES PREFIX "" LINK_DEPENDS "${map}")
    endif()
    if(ARG_OUTPUT_NAME)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME "${ARG_OUTPUT_NAME}")
    endif()
endfunction()
