# The tests' table of the text boxes (tests/data/boxes.json) as a C++ header,
# Boxes.h in the build's tests-generated folder: the tab order and the cells
# row by row, as narrow and as UTF-16 strings. The JavaScript and Python
# tests read the JSON file itself.
set(boxes_json "${PROJECT_SOURCE_DIR}/tests/data/boxes.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${boxes_json}")
file(READ "${boxes_json}" boxes)

function(pelomar_json_list json out)
    set(list "")
    string(JSON n LENGTH "${boxes}" ${json})
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
        string(JSON name GET "${boxes}" ${json} ${i})
        list(APPEND list "${name}")
    endforeach()
    set(${out} "${list}" PARENT_SCOPE)
endfunction()

pelomar_json_list("tabOrder" tab_order)
set(cells "")
foreach(row a b c d)
    pelomar_json_list("rows;${row}" row_cells)
    list(APPEND cells ${row_cells})
endforeach()

function(pelomar_cpp_array name prefix values out)
    list(TRANSFORM values PREPEND "${prefix}\"")
    list(TRANSFORM values APPEND "\"")
    list(JOIN values ", " joined)
    set(${out} "inline constexpr const ${name}[] = {${joined}};\n" PARENT_SCOPE)
endfunction()

pelomar_cpp_array("char* kTabOrder" "" "${tab_order}" a)
pelomar_cpp_array("char16_t* kTabOrder16" "u" "${tab_order}" b)
pelomar_cpp_array("char* kCells" "" "${cells}" c)
pelomar_cpp_array("char16_t* kCells16" "u" "${cells}" d)
set(header "// Made by CMake from tests/data/boxes.json: change that file, not this one.\n#pragma once\n\nnamespace boxes {\n// The tab order.\n${a}${b}// The sixteen cells, row by row: a1 to a4, b1 to b4, c1 to c4, d1 to d4.\n${c}${d}}  // namespace boxes\n")
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/tests-generated/Boxes.h" CONTENT "${header}")
include_directories("${PROJECT_BINARY_DIR}/tests-generated")
