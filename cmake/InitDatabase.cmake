# Creates the supplied database next to the executables unless one is there.
if(NOT EXISTS "${DB}")
    execute_process(COMMAND "${CLI}" init-db "${DB}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "seprana-cli init-db failed (${rc})")
    endif()
endif()
