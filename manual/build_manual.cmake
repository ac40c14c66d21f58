# Builds the manual file qthelp from its plain-text source: every line becomes
# one 76-byte record, padded with blanks, with no line ends, and one blank
# record closes the file because the viewer never shows or prints the last
# record. Run as: cmake -DIN=manual.txt -DOUT=<file> -P build_manual.cmake
cmake_minimum_required(VERSION 3.20)

set(kRecordLength 76)

if(NOT DEFINED IN OR NOT DEFINED OUT)
  message(FATAL_ERROR "usage: cmake -DIN=manual.txt -DOUT=<file> -P build_manual.cmake")
endif()
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "manual source not found: ${IN}")
endif()

file(READ "${IN}" source)
string(REPLACE "\r" "" source "${source}")
# The last line needs no line end of its own.
if(NOT source MATCHES "\n$")
  string(APPEND source "\n")
endif()
if(source MATCHES "\t")
  message(FATAL_ERROR "${IN}: tabs are not allowed; the viewer shows every byte as stored")
endif()

# Lines are taken one by one with string(FIND) rather than as a CMake list,
# so that semicolons and brackets in the text stay as they are.
set(records "")
set(line_number 0)
string(LENGTH "${source}" left)
while(left GREATER 0)
  string(FIND "${source}" "\n" line_end)
  string(SUBSTRING "${source}" 0 ${line_end} line)
  math(EXPR rest_start "${line_end} + 1")
  string(SUBSTRING "${source}" ${rest_start} -1 source)
  string(LENGTH "${source}" left)
  math(EXPR line_number "${line_number} + 1")

  string(LENGTH "${line}" length)
  if(length GREATER kRecordLength)
    message(FATAL_ERROR "${IN}:${line_number}: line is ${length} bytes, a record holds ${kRecordLength}")
  endif()
  math(EXPR padding "${kRecordLength} - ${length}")
  if(padding GREATER 0)
    string(REPEAT " " ${padding} blanks)
    string(APPEND line "${blanks}")
  endif()
  string(APPEND records "${line}")
endwhile()

string(REPEAT " " ${kRecordLength} closing_record)
string(APPEND records "${closing_record}")

get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
file(WRITE "${OUT}.tmp" "${records}")
file(RENAME "${OUT}.tmp" "${OUT}")
math(EXPR record_count "${line_number} + 1")
message(STATUS "manual: ${record_count} records of ${kRecordLength} bytes in ${OUT}")
