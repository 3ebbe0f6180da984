# Creates the database next to the executables unless one is there: a
# demonstration one, so that a first start shows a filled journal.
if(NOT EXISTS "${DB}")
    execute_process(COMMAND "${CLI}" init-db --demo "${DB}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "seprana-cli init-db failed (${rc})")
    endif()
endif()
