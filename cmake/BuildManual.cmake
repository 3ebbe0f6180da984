# Makes the manual the program opens (F1) from its HTML source:
#   cmake -DCLI=seprana-cli -DSOURCE=manual.html -DWORK=folder -DOUTPUT=Инструкция.doc -P BuildManual.cmake
# The marker <!-- standard placeholders --> becomes the rows of the fixed
# placeholders as `seprana-cli placeholders --standard` lists them, so the
# table is never typed twice; every picture (src="screenshots/NAME.png")
# is put into the page itself, so the .doc carries it. The office then
# converts the page, headless, on a profile of its own that is removed
# afterwards; the conversion is bounded in time.

foreach(var CLI SOURCE WORK OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "BuildManual.cmake needs -D${var}=...")
    endif()
endforeach()

function(html_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CLI} placeholders --standard
    OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR listing STREQUAL "")
    message(FATAL_ERROR "seprana-cli placeholders --standard failed (${rc}): ${err}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
    if(line STREQUAL "")
        continue()
    endif()
    string(REPLACE "\t" ";" cells "${line}")
    list(GET cells 0 text)
    list(GET cells 1 description)
    list(GET cells 2 page)
    html_escape(text "${text}")
    html_escape(description "${description}")
    html_escape(page "${page}")
    string(APPEND rows "<tr><td><code>${text}</code></td><td>${description}</td><td>${page}</td></tr>\n")
    math(EXPR count "${count} + 1")
endforeach()

file(READ ${SOURCE} page)
string(FIND "${page}" "<!-- standard placeholders -->" at)
if(at LESS 0)
    message(FATAL_ERROR "${SOURCE} has no <!-- standard placeholders --> marker")
endif()
string(REPLACE "<!-- standard placeholders -->" "${rows}" page "${page}")
string(REPLACE "<!-- standard placeholder count -->" "${count}" page "${page}")

get_filename_component(source_dir ${SOURCE} DIRECTORY)
string(REGEX MATCHALL "src=\"screenshots/[^\"]+\\.png\"" pictures "${page}")
list(REMOVE_DUPLICATES pictures)
foreach(picture IN LISTS pictures)
    string(REGEX REPLACE "^src=\"(.*)\"$" "\\1" relative "${picture}")
    if(NOT EXISTS ${source_dir}/${relative})
        message(FATAL_ERROR "${SOURCE}: no picture ${relative} (scripts/screenshots.sh makes them)")
    endif()
    execute_process(COMMAND base64 -w0 ${source_dir}/${relative}
        OUTPUT_VARIABLE encoded RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "base64 ${relative} failed")
    endif()
    string(REPLACE "${picture}" "src=\"data:image/png;base64,${encoded}\"" page "${page}")
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
file(WRITE ${WORK}/manual.html "${page}")

find_program(SOFFICE soffice REQUIRED)
find_program(TIMEOUT timeout REQUIRED)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${TIMEOUT} --kill-after=10 300
            ${SOFFICE} -env:UserInstallation=file://${WORK}/profile --headless --norestore
            "--infilter=HTML (StarWriter)" --convert-to "doc:MS Word 97" --outdir ${WORK}/out ${WORK}/manual.html
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/out/manual.doc)
    message(FATAL_ERROR "The office did not convert the manual (${rc}): ${out} ${err}")
endif()
file(COPY_FILE ${WORK}/out/manual.doc ${OUTPUT})
file(REMOVE_RECURSE ${WORK}/profile)
