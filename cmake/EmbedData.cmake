# Compiles every text file under data/ into the program as a string, so the
# binary needs no files beside it. data/foo-bar.txt becomes korvane::data::foo_bar.
function(embed_data_files target)
    file(GLOB data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.txt)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(header ${out_dir}/EmbeddedData.h)
    set(header_text "#pragma once\n#include <string_view>\nnamespace korvane::data {\n")
    foreach(file ${data_files})
        get_filename_component(stem ${file} NAME_WE)
        string(MAKE_C_IDENTIFIER ${stem} name)
        set(source ${out_dir}/embedded_${name}.cpp)
        add_custom_command(OUTPUT ${source}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${source} -DNAME=${name}
                    -P ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake
            DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake)
        target_sources(${target} PRIVATE ${source})
        string(APPEND header_text "extern const std::string_view ${name};\n")
    endforeach()
    string(APPEND header_text "} // namespace korvane::data\n")
    file(MAKE_DIRECTORY ${out_dir})
    file(CONFIGURE OUTPUT ${header} CONTENT "${header_text}")
endfunction()
