# A QML module with its C++ types: qt_add_qml_module needs a real library
# (object libraries cannot back it), so the module is a static archive
# vt_<name>_module, and vt_<name> is an interface target that links the archive
# whole. That keeps the generated type registration and the compiled QML, which
# nothing references by name, inside App and inside every test binary. Other
# targets use vt_<name> exactly like a component made by vantorel_component.
#
# The archive is built against the headers of its components but does not take
# in their objects: App and the tests link those once, as for any component.
include_guard(GLOBAL)

# vantorel_qml_module(<name> URI <uri> [COMPONENTS ...] [LIBS ...] [QML_FILES ...] [RESOURCES ...])
# Sources: every .cpp/.h of the calling folder. The module's files land under
# qrc:/qt/qml/<uri as path>/ and its qmldir and type information under
# <build>/qml/<uri as path>/ (the import path of qmllint and of the tests).
function(vantorel_qml_module name)
    cmake_parse_arguments(ARG "" "URI" "COMPONENTS;LIBS;QML_FILES;RESOURCES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(module vt_${name}_module)
    add_library(${module} STATIC ${sources})
    set_target_properties(${module} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
    vantorel_autogen_follows_sources(${module} ${sources})
    target_include_directories(${module} PUBLIC "${VANTOREL_SRC}")
    vantorel_closure(deps ${ARG_COMPONENTS})
    foreach(dep IN LISTS deps)
        target_include_directories(${module} PRIVATE
            "$<TARGET_PROPERTY:vt_${dep},INTERFACE_INCLUDE_DIRECTORIES>")
        get_target_property(dep_libs vt_${dep} INTERFACE_LINK_LIBRARIES)
        if(dep_libs)
            list(FILTER dep_libs EXCLUDE REGEX "vt_")
            target_link_libraries(${module} PUBLIC ${dep_libs})
        endif()
        # Generated headers of a component (the message accessor) exist first.
        add_dependencies(${module} vt_${dep})
    endforeach()
    target_link_libraries(${module} PUBLIC ${ARG_LIBS})

    string(REPLACE "." "/" uri_path "${ARG_URI}")
    qt_add_qml_module(${module}
        URI "${ARG_URI}"
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${uri_path}"
        NO_PLUGIN
        DEPENDENCIES QtQuick
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES})
    # Strict flags for our own sources only; the generated ones are Qt's.
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.cpp$")
            set_source_files_properties("${source}" TARGET_DIRECTORY ${module} PROPERTIES
                COMPILE_OPTIONS "-Wall;-Wextra;-Wpedantic;-Werror;-Wno-missing-field-initializers")
        endif()
    endforeach()
    target_compile_definitions(${module} PRIVATE
        QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)

    add_library(vt_${name} INTERFACE)
    target_link_libraries(vt_${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${module}>")
    set_property(GLOBAL PROPERTY VANTOREL_DEPS_${name} ${ARG_COMPONENTS})
    set_property(GLOBAL APPEND PROPERTY VANTOREL_COMPONENTS ${name})
    set_property(GLOBAL APPEND PROPERTY VANTOREL_LIBS ${ARG_LIBS})
endfunction()
