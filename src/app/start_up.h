#pragma once

class SepranaApplication;

// The program's start: splash, windows, database, login; then the message
// loop. Returns the program's exit code.
int runProgram(SepranaApplication &app);
