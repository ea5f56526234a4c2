# Helpers shared by every target: one place for the warnings and for the layer rule.

function(qolmar_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion -Wnon-virtual-dtor)
endfunction()

# qolmar_layer(<layer> SOURCES ... [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...])
#
# Builds the static library qolmar_<layer> from src/<layer>. Its headers are reachable as
# "<layer>/Name.h" only through an include folder of its own that holds just this layer, so a
# layer can include another layer's headers only when it links that layer: a wrong-way include
# does not compile.
function(qolmar_layer layer)
    cmake_parse_arguments(L "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    set(target qolmar_${layer})
    set(inc "${CMAKE_BINARY_DIR}/layers/${layer}")
    file(MAKE_DIRECTORY "${inc}")
    if(NOT EXISTS "${inc}/${layer}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${inc}/${layer}" SYMBOLIC)
    endif()
    if(NOT L_SOURCES)
        # A layer that has no code yet still takes its place in the dependency chain.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${inc}")
        target_link_libraries(${target} INTERFACE ${L_DEPENDS})
        return()
    endif()
    add_library(${target} STATIC ${L_SOURCES})
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(${target} PUBLIC "${inc}")
    target_link_libraries(${target} PUBLIC ${L_DEPENDS} PRIVATE ${L_PRIVATE_DEPENDS})
    qolmar_warnings(${target})
endfunction()
