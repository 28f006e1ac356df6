# Writes the man page of a built program from its own --help text, so the two
# cannot drift apart. Run as a script:
#   cmake -DPROGRAM=path -DNAME=quolt-cli -DSUMMARY=text -DVERSION=1.40 -DSEE_ALSO=quolt
#         -DOUTPUT=quolt-cli.1.gz -P ManPage.cmake
# The page is compressed with gzip -n, so building twice gives the same bytes.
foreach(var PROGRAM NAME SUMMARY VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${result})")
endif()

# roff: a backslash is written \e, a minus sign \- (so options copy as typed), and
# a line starting with a dot or an apostrophe would be a request.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

roff_escape("${help}" usage)
roff_escape("${NAME}" name)
roff_escape("${SUMMARY}" summary)
string(TOUPPER "${name}" title)

set(page ".TH ${title} 1 \"\" \"Quolt! ${VERSION}\" \"User Commands\"
.SH NAME
${name} \\- ${summary}
.SH SYNOPSIS
.nf
${usage}.fi
.SH FILES
.TP
.I /usr/share/quolt/quolt.dangerousgoodstypes
the dangerous goods list and segregation table shipped with the program (the
.I share/quolt
folder beside the program's
.I bin
folder)
.TP
.I ~/.local/share/Quolt/
the user's container types, package types and, when present, own dangerous goods list
(\\fB$XDG_DATA_HOME/Quolt/\\fR when that is set)
")
if(DEFINED SEE_ALSO)
  string(APPEND page ".SH SEE ALSO\n.BR ${SEE_ALSO} (1)\n")
endif()

get_filename_component(dir "${OUTPUT}" DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${plain}" "${page}")
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9 -n -c "${plain}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${plain}")
endif()
