# Writes OUTPUT: a header that lists every dialog template of the headers in
# DIR (resources/dialogs), for the dialog gallery and its tests. A template
# is listed when its header defines it as
#     inline const platform::DialogTemplate& Name() { static const ... t{...}; return t; }
# A template written any other way stops the build, so none is left out.
file(GLOB headers "${DIR}/*.h")
list(SORT headers)
set(includes "")
set(entries "")
set(count 0)
foreach(header IN LISTS headers)
    file(READ "${header}" text)
    string(REGEX MATCHALL "inline const platform::DialogTemplate& [A-Za-z0-9_]+\\(\\)" found "${text}")
    string(REGEX MATCHALL "static const platform::DialogTemplate " statics "${text}")
    list(LENGTH found nFound)
    list(LENGTH statics nStatics)
    get_filename_component(name "${header}" NAME)
    if(NOT nFound EQUAL nStatics)
        message(FATAL_ERROR "resources/dialogs/${name}: ${nStatics} templates, but ${nFound} "
                            "of them written as `inline const platform::DialogTemplate& Name()`; "
                            "write each template so, so that the dialog gallery lists it")
    endif()
    if(nFound GREATER 0)
        string(APPEND includes "#include \"resources/dialogs/${name}\"\n")
    endif()
    foreach(f IN LISTS found)
        string(REGEX REPLACE ".*& ([A-Za-z0-9_]+)\\(\\)" "\\1" fn "${f}")
        string(APPEND entries "        {\"${fn}\", &${fn}},\n")
        math(EXPR count "${count} + 1")
    endforeach()
endforeach()
set(content "// Written by resources/ListDialogTemplates.cmake from resources/dialogs: do not edit.
#pragma once

#include <vector>

${includes}
namespace res::dialogs {

// One dialog template of resources/dialogs and the name of its function.
struct ListedTemplate {
    const char* name;
    const platform::DialogTemplate& (*get)();
};

// Every dialog template of resources/dialogs (${count}), header by header.
inline const std::vector<ListedTemplate>& AllDialogTemplates() {
    static const std::vector<ListedTemplate> all{
${entries}    };
    return all;
}

}  // namespace res::dialogs
")
# Rewritten only when it changes, so that its users are not rebuilt for nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL content)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
