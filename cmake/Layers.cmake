# A layer's objects are linked on their own into a shared library that must resolve
# every symbol from the layers below it (and the C++ runtime): a logic source that
# calls a Linux implementation or another subsystem it does not declare, or a fake that
# derives from a Linux implementation, fails to link here.
function(korvane_check_layer layer)
    set(check ${layer}_layer_check)
    add_library(${check} SHARED $<TARGET_OBJECTS:${layer}>)
    foreach(below ${ARGN})
        target_link_libraries(${check} PRIVATE ${below})
    endforeach()
    target_link_options(${check} PRIVATE -Wl,--no-undefined)
    set_target_properties(${check} PROPERTIES AUTOMOC OFF)
endfunction()

# korvane_subsystem(name [uses...]): the library korvane_<name> of src/<name>/, linked
# to core and the subsystems it uses, its layer check, and its line of the table that
# tests/layers/check_includes.sh reads.
macro(korvane_subsystem name)
    file(GLOB korvane_${name}_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    add_library(korvane_${name} STATIC ${korvane_${name}_sources})
    set(korvane_${name}_uses korvane_core)
    foreach(used ${ARGN})
        list(APPEND korvane_${name}_uses korvane_${used})
    endforeach()
    target_link_libraries(korvane_${name} PUBLIC ${korvane_${name}_uses})
    korvane_check_layer(korvane_${name} ${korvane_${name}_uses})
    list(APPEND KORVANE_SUBSYSTEMS ${name})
    string(REPLACE ";" " " korvane_${name}_table_line "${name} core ${ARGN}")
    string(APPEND KORVANE_SUBSYSTEM_TABLE "${korvane_${name}_table_line}\n")
endmacro()
