# Text as it must be written inside the formats the build generates, each format's rules written
# once. Usable from a configure and from `cmake -P`.

# plenvik_escape(<format> <out-var> <text>) sets OUT to TEXT escaped for FORMAT:
#   CPP   the contents of a C++, QML or JSON string literal (the texts hold no control characters)
#   RC    the contents of a Windows resource string, where a double quote is written twice
#   XML   XML text and attribute values
#   NSIS  the contents of an NSIS string: $ starts a variable, $\" is a double quote
function(plenvik_escape FORMAT OUT text)
    if(FORMAT STREQUAL "CPP" OR FORMAT STREQUAL "RC")
        string(REPLACE "\\" "\\\\" text "${text}")
        if(FORMAT STREQUAL "CPP")
            string(REPLACE "\"" "\\\"" text "${text}")
        else()
            string(REPLACE "\"" "\"\"" text "${text}")
        endif()
    elseif(FORMAT STREQUAL "XML")
        string(REPLACE "&" "&amp;" text "${text}")
        string(REPLACE "<" "&lt;" text "${text}")
        string(REPLACE ">" "&gt;" text "${text}")
        string(REPLACE "\"" "&quot;" text "${text}")
    elseif(FORMAT STREQUAL "NSIS")
        string(REPLACE "$" "$$" text "${text}")
        string(REPLACE "\"" "$\\\"" text "${text}")
    else()
        message(FATAL_ERROR "plenvik_escape: unknown format \"${FORMAT}\"")
    endif()
    set(${OUT} "${text}" PARENT_SCOPE)
endfunction()
