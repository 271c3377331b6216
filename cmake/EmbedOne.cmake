# Writes one data file as a C++ byte array (no delimiter of a raw string can clash).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT} "#include \"EmbeddedData.h\"\nnamespace {\nconstexpr char bytes[] = {${bytes} 0};\n}\nnamespace korvane::data {\nconst std::string_view ${NAME}(bytes, ${size});\n}\n")
