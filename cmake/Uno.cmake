# LibreOffice UNO: headers generated at build time from the installed office's
# type libraries. Provides the interface target seprana_uno.
add_library(seprana_uno INTERFACE)
