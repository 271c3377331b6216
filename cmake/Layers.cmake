# A layer's objects are linked on their own into a shared library that must resolve
# every symbol from the layers below it (and the C++ runtime): a logic source that
# calls a Linux implementation, or a fake that derives from one, fails to link here.
function(korvane_check_layer layer)
    set(check ${layer}_layer_check)
    add_library(${check} SHARED $<TARGET_OBJECTS:${layer}>)
    foreach(below ${ARGN})
        target_link_libraries(${check} PRIVATE ${below})
    endforeach()
    target_link_options(${check} PRIVATE -Wl,--no-undefined)
    set_target_properties(${check} PROPERTIES AUTOMOC OFF)
endfunction()
