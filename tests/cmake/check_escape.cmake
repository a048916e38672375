# Each format's escaping against a text that holds what its format treats specially.

include("${SOURCE_DIR}/cmake/Escape.cmake")

function(expect format text expected)
    plenvik_escape(${format} escaped "${text}")
    if(NOT escaped STREQUAL expected)
        message(SEND_ERROR "${format}: \"${text}\" gave \"${escaped}\", not \"${expected}\"")
    endif()
endfunction()

expect(CPP [[a\b "c";d]] [[a\\b \"c\";d]])
expect(RC [[a\b "c"]] [[a\\b ""c""]])
expect(XML [[<a b="c">&amp;</a>]] [[&lt;a b=&quot;c&quot;&gt;&amp;amp;&lt;/a&gt;]])
expect(NSIS [[$INSTDIR "$\"]] [[$$INSTDIR $\"$$\$\"]])
