# Writes the Windows window's French messages from the Qt window's translation file: each English
# pattern of the context "Message" and its French text, as a C++ table.
#   cmake -DTS=translations/csv2vinorel_fr.ts -DOUTPUT=french_messages.cpp -P french_messages.cmake
file(READ "${TS}" ts)
get_filename_component(ts_name "${TS}" NAME)
string(FIND "${ts}" "<name>Message</name>" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${TS} has no context Message")
endif()
string(SUBSTRING "${ts}" ${start} -1 ts)
string(FIND "${ts}" "</context>" end)
string(SUBSTRING "${ts}" 0 ${end} ts)

# An XML text as the body of a C++ string literal.
function(literal xml out)
  string(REPLACE "&lt;" "<" text "${xml}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(rows "")
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation[^>]*>[^<]*</translation>" pairs "${ts}")
foreach(pair IN LISTS pairs)
  string(REGEX REPLACE "^<source>([^<]*)</source>.*$" "\\1" source "${pair}")
  string(REGEX REPLACE "^.*<translation[^>]*>([^<]*)</translation>$" "\\1" translation "${pair}")
  if(translation STREQUAL "")
    continue()
  endif()
  literal("${source}" source)
  literal("${translation}" translation)
  string(APPEND rows "    {\"${source}\", \"${translation}\"},\n")
endforeach()

file(WRITE "${OUTPUT}.new" "// Made from ${ts_name} by french_messages.cmake: the messages' French texts.
#include \"win/french_messages.h\"

const MessageTranslation kFrenchMessages[] = {
${rows}};
const size_t kFrenchMessageCount = sizeof kFrenchMessages / sizeof kFrenchMessages[0];
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
