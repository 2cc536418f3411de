# Each source folder under src/ is one component: an object library whose
# sources are every .cpp/.h in the folder. The shared library App is made of
# the objects of all components; a test binary links the objects of the
# components it needs (and of theirs), so tests run the same code as the app
# while a half-written folder only breaks the tests that depend on it.

set(VANTOREL_SRC "${CMAKE_SOURCE_DIR}/src")

# Flags for our own code only: strict Qt string handling, warnings as errors.
function(vantorel_strict target)
    target_compile_definitions(${target} PRIVATE
        QT_NO_CAST_FROM_ASCII
        QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
        QT_USE_QSTRINGBUILDER
        QT_NO_KEYWORDS)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
        -Wno-missing-field-initializers)
endfunction()

# AUTOMOC under Ninja reruns moc only when a file it scanned before changes, so
# a Q_OBJECT header that a later glob adds gets no meta-object (undefined
# vtable at link time). When the target's list of sources changes, its autogen
# timestamp goes, and the next build runs moc over the new list.
function(vantorel_autogen_follows_sources target)
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
    string(REPLACE ";" "\n" content "${ARGN}")
    set(previous "")
    if(EXISTS "${list_file}")
        file(READ "${list_file}" previous)
    endif()
    if(NOT previous STREQUAL content)
        file(WRITE "${list_file}" "${content}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
endfunction()

# vantorel_component(<name> [COMPONENTS <our components>...] [LIBS <external targets>...])
# Creates target vt_<name> from the sources of the calling folder (recursively).
function(vantorel_component name)
    cmake_parse_arguments(ARG "" "" "COMPONENTS;LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    # A program's main() is never part of a component.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(target vt_${name})
    add_library(${target} OBJECT ${sources})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    vantorel_autogen_follows_sources(${target} ${sources})
    target_include_directories(${target} PUBLIC "${VANTOREL_SRC}")
    foreach(dep IN LISTS ARG_COMPONENTS)
        target_link_libraries(${target} PUBLIC vt_${dep})
    endforeach()
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    vantorel_strict(${target})
    set_property(GLOBAL PROPERTY VANTOREL_DEPS_${name} ${ARG_COMPONENTS})
    set_property(GLOBAL APPEND PROPERTY VANTOREL_COMPONENTS ${name})
    set_property(GLOBAL APPEND PROPERTY VANTOREL_LIBS ${ARG_LIBS})
endfunction()

# The component names that <names> need, themselves included, each once.
function(vantorel_closure out)
    set(result "")
    set(queue ${ARGN})
    while(queue)
        list(POP_FRONT queue current)
        if(NOT current IN_LIST result)
            list(APPEND result ${current})
            get_property(deps GLOBAL PROPERTY VANTOREL_DEPS_${current})
            list(APPEND queue ${deps})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links the objects of <components> and of everything they need into <target>.
function(vantorel_link_components target)
    vantorel_closure(all ${ARGN})
    foreach(name IN LISTS all)
        target_link_libraries(${target} PRIVATE vt_${name})
    endforeach()
endfunction()
